/*
 * Writes rating tables as CSV, one row per value of a range. A row holds the uniform-flow results
 * at one depth: writeRatingTable takes that depth straight from the range, while
 * writeDischargeTable first solves it from each discharge with solveForDischarge. appendResults
 * builds each row in a fixed line buffer, writing shortest round-trip decimals. It also ORs into a
 * flag shared by all rows whether a critical depth fell outside its solver's bracket, and both
 * writers return that flag.
 */
#include "calculator/rating_table.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "calculator/extra_results.h"
#include "calculator/solve_unknown.h"
#include "checks/channel_checks.h"
#include "text/decimal_text.h"
#include "core/depth_solvers.h"

namespace {

// Appends the shortest text that reads back as the value; nothing for a
// value that is not finite, a field that has none.
char* appendShortest(char* p, char* end, double value) {
    // A value that is not finite gives an empty field, so the row keeps its column count.
    if (!std::isfinite(value)) return p;
    char text[DECIMAL_TEXT_SIZE];
    const int length = writeShortest(value, text);
    // Copying stops at end, so an over-long text is cut short instead of running past the buffer.
    for (int i = 0; i < length && p < end; ++i) *p++ = text[i];
    return p;
}

}  // namespace

bool parseDepthRange(const char* text, DepthRange& range) {
    // On top of what parseValueRange accepts, depths must start above 0 and end no deeper than
    // DEPTH_MAX.
    return parseValueRange(text, range) && range.from > 0.0 && range.to <= DEPTH_MAX;
}

bool parseDischargeRange(const char* text, ValueRange& range) {
    return parseValueRange(text, range) && range.from > 0.0;
}

double rangeDepth(const DepthRange& range, long i) {
    return rangeValue(range, i);
}

namespace {

constexpr const char* HEADER = "h,A,U,R,hE,v,Q,hgr,hEm,Fr,k,hp";
constexpr const char* EXTRA_HEADER = ",B,D,FrD,Ic,tau,F,hs";
constexpr int COLUMNS = 12, EXTRA_COLUMNS = 7;

// The results of uniform flow at in.h as the columns of a row, after p.
char* appendResults(char* p, char* end, const UniformFlowInput& in, bool extra, bool& criticalDepthOutside) {
    const UniformFlowResult r = computeUniformFlow(in);
    // The flag is only ever set, never cleared, so one row outside the bracket marks the whole
    // table.
    criticalDepthOutside |= !criticalDepthInBracket(in.section, r.Q);
    bool first = true;
    for (double value : {in.h, r.A, r.U, r.R, r.hE, r.v, r.Q, r.hgr, r.hEm, r.Fr, r.k, r.hp}) {
        if (!first) *p++ = ',';
        first = false;
        p = appendShortest(p, end, value);
    }
    if (extra) {
        const ExtraResults e = computeExtraResults(in, r);
        const struct {
            double value;
            bool has;
        } columns[] = {{e.B, true},  {e.D, true}, {e.FrD, true}, {e.Ic, e.IcFound},
                       {e.tau, true}, {e.F, true}, {e.hs, e.hsFound}};
        for (const auto& column : columns) {
            *p++ = ',';
            // An Ic or hs without a value leaves an empty field between the commas.
            if (column.has) p = appendShortest(p, end, column.value);
        }
    }
    return p;
}

}  // namespace

bool writeRatingTable(std::FILE* out, const UniformFlowInput& channel, const DepthRange& range, bool extra) {
    std::fprintf(out, "%s%s\n", HEADER, extra ? EXTRA_HEADER : "");
    char line[1024];
    char* const end = line + sizeof line - 1;
    UniformFlowInput in = channel;
    bool criticalDepthOutside = false;
    // in is copied from channel once, and only its depth changes from row to row.
    for (long i = 0; i < range.rows; ++i) {
        in.h = rangeDepth(range, i);
        char* p = appendResults(line, end, in, extra, criticalDepthOutside);
        *p++ = '\n';
        std::fwrite(line, 1, static_cast<std::size_t>(p - line), out);
    }
    return criticalDepthOutside;
}

bool writeDischargeTable(std::FILE* out, const UniformFlowInput& channel, const ValueRange& range, bool extra) {
    std::fprintf(out, "Q,%s%s\n", HEADER, extra ? EXTRA_HEADER : "");
    char line[1024];
    char* const end = line + sizeof line - 1;
    UniformFlowInput in = channel;
    bool criticalDepthOutside = false;
    for (long i = 0; i < range.rows; ++i) {
        const double Q = rangeValue(range, i);
        char* p = appendShortest(line, end, Q);
        *p++ = ',';
        const Solution depth = solveForDischarge(channel, UnknownInput::Depth, Q);
        if (depth.outcome == SolveOutcome::Found) {
            in.h = depth.value;
            p = appendResults(p, end, in, extra, criticalDepthOutside);
        } else {
            // After Q's comma, empty fields for all columns need one comma fewer than their count:
            // without extra that is 11 commas for 12 empty fields.
            for (int c = 1; c < COLUMNS + (extra ? EXTRA_COLUMNS : 0); ++c) *p++ = ',';
        }
        *p++ = '\n';
        std::fwrite(line, 1, static_cast<std::size_t>(p - line), out);
    }
    return criticalDepthOutside;
}
