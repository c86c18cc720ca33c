#include "python/chain_calls.h"

#include <cstdio>
#include <mutex>

#include "core/constants.h"
#include "core/section.h"
#include "core/specific_force.h"

namespace {

// The chain's reader keeps its line in storage of its own and splits it
// with strtok, which keeps its place between calls: one text is read at a
// time. The computation itself works in the caller's storage alone.
std::mutex readingLock;

void copyReason(ChainCallOutcome& outcome, const char* reason) {
    std::snprintf(outcome.reason, sizeof outcome.reason, "%s", reason != nullptr ? reason : "");
}

}  // namespace

const char* const CHAIN_REGIME_NAMES[CHAIN_REGIME_COUNT] = {"sub", "super", "crit"};
const char* const CHAIN_EVENT_NAMES[CHAIN_EVENT_COUNT] = {"", "junction", "jump", "control"};

const char* junctionElementName(JunctionElement element) {
    switch (element) {
        case JunctionElement::Plain: return "plain";
        case JunctionElement::Drop: return "drop";
        case JunctionElement::Weir: return "weir";
    }
    return "plain";
}

const char* junctionFlowName(JunctionFlow flow) {
    switch (flow) {
        case JunctionFlow::Subcritical: return "subcritical";
        case JunctionFlow::Supercritical: return "supercritical";
        case JunctionFlow::Control: return "control";
    }
    return "subcritical";
}

ChainCallOutcome callChain(const char* text, long size, ChainRun& run) {
    ChainCallOutcome outcome{};
    ChainFileError error{};
    ChainFileOutcome read = ChainFileOutcome::Read;
    {
        const std::lock_guard<std::mutex> one(readingLock);
        read = readChainText(text, size, run.input, error);
    }
    // Text in memory cannot fail to be read: only Malformed is left.
    if (read != ChainFileOutcome::Read) {
        outcome.end = ChainCallEnd::Malformed;
        outcome.line = error.line;
        copyReason(outcome, error.reason);
        return outcome;
    }
    computeChain(run.input, run.work, run.result);
    if (!run.result.solved) {
        outcome.end = ChainCallEnd::Unsolved;
        copyReason(outcome, run.result.failure);
        return outcome;
    }
    outcome.end = ChainCallEnd::Computed;
    return outcome;
}

void chainColumns(const ChainRun& run, const ChainColumns& out) {
    const ChainInput& in = run.input;
    const ChainResult& r = run.result;
    for (int i = 0; i < r.stationCount; ++i) {
        const ChainStation& st = r.station[i];
        const ChainReach& reach = in.reach[st.reach];
        // The CSV's row, in its order of operations: the velocity of the
        // section's area, the energy level with beta's velocity head.
        const double A = wettedArea(reach.section, st.h);
        const double v = in.Q / A;
        const double wsp = st.zs + st.h;
        const double hE = wsp + in.beta * (v * v) * VELOCITY_HEAD_FACTOR;
        const double F = specificForce({reach.section, in.Q, reach.kst, reach.Iso}, in.beta, st.h);
        const double values[CHAIN_NUMBER_COLUMNS] = {st.x, st.zs, st.h, wsp, v, hE, F};
        for (int c = 0; c < CHAIN_NUMBER_COLUMNS; ++c) out.number[c][i] = values[c];
        out.reach[i] = st.reach + 1;
        out.regime[i] = static_cast<std::uint8_t>(st.regime);
        out.profile[i] = static_cast<std::uint8_t>(st.profile);
        out.event[i] = static_cast<std::uint8_t>(st.event);
    }
}

void reachProfileText(const ReachState& reach, char (&text)[CHAIN_PROFILE_TEXT_SIZE]) {
    int at = 0;
    text[0] = '\0';
    for (int p = 0; p < reach.profileCount && p < 8; ++p) {
        const int n = std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), "%s%s", p > 0 ? "+" : "",
                                    chainProfileName(reach.profile[p]));
        if (n < 0 || at + n >= CHAIN_PROFILE_TEXT_SIZE) break;
        at += n;
    }
}
