/*
 * Turns a computed BackwaterRun into the outputs beyond the report. writeSummary prints NAME=VALUE
 * lines and asks backwaterWarnings for the warning lines. writeMarchCsv walks every station of the
 * 1 m march through marchStation. marchedDownstream decides which of the two marches and lengths
 * is read. marchStationAt builds each station from the bed line and the depth. Each station reads
 * the depths that computeBackwater left in run.marches, so these outputs must follow a completed
 * computation on the same run.
 */
#include "backwater/backwater_outputs.h"

#include <initializer_list>

#include "text/decimal_text.h"
#include "core/section.h"

bool marchedDownstream(const BackwaterResult& r) {
    return r.direction == MarchDirection::Downstream;
}

std::int32_t marchLength(const BackwaterResult& r) {
    return marchedDownstream(r) ? r.downstreamLength : r.length;
}

const char* lengthKindName(LengthKind kind) {
    switch (kind) {
        case LengthKind::Backwater: return "Stauweite";
        case LengthKind::Drawdown: return "Senkungsweite";
        case LengthKind::None: return "Kein";
    }
    return "Kein";
}

void writeSummary(std::FILE* out, const BackwaterRun& run) {
    const BackwaterInput& in = run.input;
    const BackwaterResult& r = run.result;
    std::fprintf(out, "hn=%.17g\nhgr=%.17g\nhb=%.17g\nprofile=%s\nkind=%s\nlength=%d\n", r.hn, r.hgr, r.branch.hb,
                 profileTypeName(r.profile), lengthKindName(r.kind), static_cast<int>(r.length));
    BackwaterWarning warnings[MAX_BACKWATER_WARNINGS];
    const int count = backwaterWarnings(in, r, warnings);
    for (int i = 0; i < count; ++i) std::fprintf(out, "warning=%s\n", backwaterWarningText(warnings[i]));
    std::fprintf(out, "direction=%s\n", marchedDownstream(r) ? "downstream" : "upstream");
    if (marchedDownstream(r)) std::fprintf(out, "downstream_length=%d\n", static_cast<int>(r.downstreamLength));
    if (r.jump.located) {
        // A jump found by the downstream march lies below the control profile, so its station is
        // written negative, the same sign that x takes in the CSV rows.
        const int station = marchedDownstream(r) ? -static_cast<int>(r.jump.station) : static_cast<int>(r.jump.station);
        std::fprintf(out, "jump=%d\njump_h1=%.17g\njump_h2=%.17g\n", station, r.jump.h1, r.jump.h2);
    }
}

MarchStation marchStation(const BackwaterRun& run, int j) {
    const BackwaterInput& in = run.input;
    const BackwaterResult& r = run.result;
    const bool downstream = marchedDownstream(r);
    // From station jump.station + 1 on, the march's own depths are not read; the station shows the
    // normal depth hn instead.
    const bool pastJump = r.jump.located && j > r.jump.station;
    const double h = pastJump ? r.hn : downstream ? run.marches.downstream.depth[j] : run.marches.upstream.depth[j];
    return marchStationAt(in, downstream ? -j : j, h);
}

MarchStation marchStationAt(const BackwaterInput& in, int x, double h) {
    // The bed and the water level as the report's profile rows form them.
    const double zs = bedLevel(in, x);
    // The water level is the bed plus the depth, added in the same order as waterLevel, so it
    // matches the report's profile rows.
    const double wsp = zs + h;
    const double A = wettedArea(in.section, h);
    const double v = in.Q / A;
    // Without velocity heads (beta 0) the energy level is the water level,
    // also where the velocity overflows.
    const double hE = in.beta > 0.0 ? wsp + in.beta * velocityHead(v) : wsp;
    return {static_cast<double>(x), h, wsp, zs, A, v, hE};
}

namespace {

char* shortest(char* out, char* end, double value) {
    char text[DECIMAL_TEXT_SIZE];
    const int length = writeShortest(value, text);
    // Copies no further than `end`, so a value longer than the room left is cut short; returns the
    // position after the last character copied, for the next field.
    for (int i = 0; i < length && out < end; ++i) *out++ = text[i];
    return out;
}

}  // namespace

void writeMarchCsv(std::FILE* out, const BackwaterRun& run) {
    std::fputs("x[m],h[m],wsp[m],zs[m],A[m2],v[m/s],hE[m]\n", out);
    char line[512];
    // `end` holds back the last byte of the buffer, so the newline written after the seventh field
    // always fits.
    char* const end = line + sizeof line - 1;
    for (int j = 0; j < FINE_STEP_COUNT; ++j) {
        const MarchStation s = marchStation(run, j);
        char* p = line;
        // The field order must match the header line above.
        for (double value : {s.x, s.h, s.wsp, s.zs, s.A, s.v, s.hE}) {
            if (p != line) *p++ = ',';
            p = shortest(p, end, value);
        }
        *p++ = '\n';
        std::fwrite(line, 1, static_cast<std::size_t>(p - line), out);
    }
}
