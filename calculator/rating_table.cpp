#include "calculator/rating_table.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "calculator/extra_results.h"
#include "checks/channel_checks.h"
#include "text/decimal_text.h"
#include "core/depth_solvers.h"

namespace {

// One decimal number filling [begin, end) exactly.
bool parseNumber(const char* begin, const char* end, double& value) {
    if (begin == end) return false;
    return readDecimal(begin, end, value) == end && std::isfinite(value);
}

// Appends the shortest text that reads back as the value; nothing for a
// value that is not finite, a field that has none.
char* appendShortest(char* p, char* end, double value) {
    if (!std::isfinite(value)) return p;
    char text[DECIMAL_TEXT_SIZE];
    const int length = writeShortest(value, text);
    for (int i = 0; i < length && p < end; ++i) *p++ = text[i];
    return p;
}

}  // namespace

bool parseDepthRange(const char* text, DepthRange& range) {
    const char* firstColon = std::strchr(text, ':');
    if (firstColon == nullptr) return false;
    const char* secondColon = std::strchr(firstColon + 1, ':');
    if (secondColon == nullptr) return false;
    const char* end = text + std::strlen(text);
    if (!parseNumber(text, firstColon, range.from) || !parseNumber(firstColon + 1, secondColon, range.to) ||
        !parseNumber(secondColon + 1, end, range.step)) {
        return false;
    }
    if (!(range.from > 0.0 && range.from <= range.to && range.to <= DEPTH_MAX && range.step > 0.0)) return false;
    // A depth that lands on TO up to the rounding of the steps counts.
    const double steps = std::floor((range.to - range.from) / range.step * (1.0 + 1e-12));
    if (!(steps < RATING_TABLE_MAX_ROWS)) return false;
    range.rows = static_cast<long>(steps) + 1;
    // One row per depth: every row must lie deeper than the one before.
    for (long i = 1; i < range.rows; ++i) {
        if (!(rangeDepth(range, i) > rangeDepth(range, i - 1))) return false;
    }
    return true;
}

double rangeDepth(const DepthRange& range, long i) {
    const double h = range.from + static_cast<double>(i) * range.step;
    return h > range.to ? range.to : h;
}

bool writeRatingTable(std::FILE* out, const UniformFlowInput& channel, const DepthRange& range, bool extra) {
    std::fputs(extra ? "h,A,U,R,hE,v,Q,hgr,hEm,Fr,k,hp,B,D,FrD,Ic,tau,F,hs\n" : "h,A,U,R,hE,v,Q,hgr,hEm,Fr,k,hp\n", out);
    char line[1024];
    char* const end = line + sizeof line - 1;
    UniformFlowInput in = channel;
    bool criticalDepthOutside = false;
    for (long i = 0; i < range.rows; ++i) {
        in.h = rangeDepth(range, i);
        const UniformFlowResult r = computeUniformFlow(in);
        criticalDepthOutside |= !criticalDepthInBracket(in.section, r.Q);
        char* p = line;
        for (double value : {in.h, r.A, r.U, r.R, r.hE, r.v, r.Q, r.hgr, r.hEm, r.Fr, r.k, r.hp}) {
            if (p != line) *p++ = ',';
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
                if (column.has) p = appendShortest(p, end, column.value);
            }
        }
        *p++ = '\n';
        std::fwrite(line, 1, static_cast<std::size_t>(p - line), out);
    }
    return criticalDepthOutside;
}
