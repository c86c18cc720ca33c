/*
 * Turns a computed chain into text. writeChainSummary prints NAME=VALUE lines for each reach,
 * junction, jump and set warning, and writeChainCsv prints one row per station, using
 * chainStationValues for the values derived from depth. The name functions give each enum value
 * the word that both outputs share. Reaches, junctions and jumps are indexed from 0 in the result
 * but numbered from 1 in the output.
 */
#include "backwater/chain_outputs.h"

#include <initializer_list>

#include "backwater/chain_messages.h"
#include "core/constants.h"
#include "core/section.h"
#include "core/specific_force.h"
#include "text/decimal_text.h"

namespace {

// writeShortest fills `text` and returns its length, so fwrite writes exactly those bytes and no
// terminator is needed.
void writeShortestTo(std::FILE* out, double value) {
    char text[DECIMAL_TEXT_SIZE];
    const int length = writeShortest(value, text);
    std::fwrite(text, 1, static_cast<std::size_t>(length), out);
}

}  // namespace

const char* junctionElementName(JunctionElement e) {
    switch (e) {
        case JunctionElement::Plain: return "plain";
        case JunctionElement::Drop: return "drop";
        case JunctionElement::Weir: return "weir";
    }
    // Reached only for a value that no case names; it falls back to the first word, as the other
    // name functions do.
    return "plain";
}

const char* junctionFlowName(JunctionFlow f) {
    switch (f) {
        case JunctionFlow::Subcritical: return "subcritical";
        case JunctionFlow::Supercritical: return "supercritical";
        case JunctionFlow::Control: return "control";
    }
    return "subcritical";
}

const char* flowRegimeName(FlowRegime r) {
    switch (r) {
        case FlowRegime::Sub: return "sub";
        case FlowRegime::Super: return "super";
        case FlowRegime::Critical: return "crit";
    }
    return "sub";
}

const char* stationEventName(StationEvent e) {
    switch (e) {
        case StationEvent::None: return "";
        case StationEvent::Junction: return "junction";
        case StationEvent::Jump: return "jump";
        case StationEvent::Control: return "control";
    }
    return "";
}

// The area is taken from the station's own reach at depth h, and v = Q / A. For example, Q = 20
// and A = 10 give v = 2, so hE is the water level plus beta · 4 · VELOCITY_HEAD_FACTOR.
ChainStationValues chainStationValues(const ChainInput& in, const ChainStation& st) {
    const ChainReach& reach = in.reach[st.reach];
    const double A = wettedArea(reach.section, st.h);
    const double v = in.Q / A;
    const double wsp = st.zs + st.h;
    const double hE = wsp + in.beta * (v * v) * VELOCITY_HEAD_FACTOR;
    const double F = specificForce({reach.section, in.Q, reach.kst, reach.Iso}, in.beta, st.h);
    return {A, v, wsp, hE, F};
}

void reachProfileText(const ReachState& reach, char (&text)[CHAIN_PROFILE_TEXT_SIZE]) {
    int at = 0;
    text[0] = '\0';
    // Takes at most 8 types, the count that CHAIN_PROFILE_TEXT_SIZE is sized for; every type after
    // the first is preceded by "+".
    for (int p = 0; p < reach.profileCount && p < 8; ++p) {
        const int n = std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), "%s%s", p > 0 ? "+" : "",
                                    chainProfileName(reach.profile[p]));
        // Stops when snprintf fails or its output would not fit; `text` remains terminated either
        // way.
        if (n < 0 || at + n >= CHAIN_PROFILE_TEXT_SIZE) break;
        at += n;
    }
}

const char* slopeClassName(SlopeClass slope) {
    switch (slope) {
        case SlopeClass::Mild: return "mild";
        case SlopeClass::Steep: return "steep";
        case SlopeClass::Horizontal: return "horizontal";
        case SlopeClass::Adverse: return "adverse";
    }
    return "mild";
}

void writeChainSummary(std::FILE* out, const ChainInput& in, const ChainResult& r) {
    std::fprintf(out, "chain_length=%.17g\nreaches=%d\n", r.length, in.reachCount);
    for (int k = 0; k < in.reachCount; ++k) {
        const ReachState& s = r.reach[k];
        const int n = k + 1;
        std::fprintf(out, "reach.%d.x0=%.17g\nreach.%d.x1=%.17g\nreach.%d.slope=%s\n", n, s.x0, n, s.x1, n,
                     slopeClassName(s.slope));
        // A reach without a normal depth prints "-" instead of a number.
        if (s.hnFound) {
            std::fprintf(out, "reach.%d.hn=%.17g\n", n, s.hn);
        } else {
            std::fprintf(out, "reach.%d.hn=-\n", n);
        }
        char profile[CHAIN_PROFILE_TEXT_SIZE];
        reachProfileText(s, profile);
        // The hc value printed here is the reach's hb field.
        std::fprintf(out, "reach.%d.hc=%.17g\nreach.%d.profile=%s\n", n, s.hb, n, profile);
        std::fprintf(out, "reach.%d.h_start=%.17g\nreach.%d.h_end=%.17g\n", n, s.hStart, n, s.hEnd);
    }
    // n reaches have n - 1 junctions. Junction j lies between reach j and reach j + 1; its element
    // comes from the input and its depths and flow from the result.
    for (int j = 0; j + 1 < in.reachCount; ++j) {
        const JunctionState& js = r.junction[j];
        const int n = j + 1;
        std::fprintf(out, "junction.%d.x=%.17g\njunction.%d.element=%s\njunction.%d.h_up=%.17g\njunction.%d.h_down=%.17g\n"
                          "junction.%d.flow=%s\n",
                     n, js.x, n, junctionElementName(in.junction[j].element), n, js.hUp, n, js.hDown, n,
                     junctionFlowName(js.flow));
    }
    for (int i = 0; i < r.jumpCount; ++i) {
        const ChainJump& jump = r.jump[i];
        const int n = i + 1;
        // The reach of a jump is 0-based in the result and is printed plus 1.
        std::fprintf(out, "jump.%d.reach=%d\njump.%d.x=%.17g\njump.%d.h1=%.17g\njump.%d.h2=%.17g\n", n, jump.reach + 1, n,
                     jump.x, n, jump.h1, n, jump.h2);
    }
    // Warnings are printed in ChainWarning order, one line per set flag, each using its code from
    // WARNINGS.
    for (int w = 0; w < CHAIN_WARNING_COUNT; ++w) {
        if (r.warned[w]) std::fprintf(out, "warning=%s\n", chain_text::WARNINGS[w].code);
    }
}

void writeChainCsv(std::FILE* out, const ChainInput& in, const ChainResult& r) {
    std::fputs("x[m],reach,zs[m],h[m],wsp[m],v[m/s],hE[m],F[m3],regime,profile,event\n", out);
    for (int i = 0; i < r.stationCount; ++i) {
        const ChainStation& st = r.station[i];
        const ChainStationValues values = chainStationValues(in, st);
        writeShortestTo(out, st.x);
        std::fprintf(out, ",%d,", st.reach + 1);
        bool firstValue = true;
        // The six numbers follow the header's order after the reach column, with a comma before
        // each one except the first.
        for (double value : {st.zs, st.h, values.wsp, values.v, values.hE, values.F}) {
            if (!firstValue) std::fputc(',', out);
            firstValue = false;
            writeShortestTo(out, value);
        }
        std::fprintf(out, ",%s,%s,%s\n", flowRegimeName(st.regime), chainProfileName(st.profile),
                     stationEventName(st.event));
    }
}
