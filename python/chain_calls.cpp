/*
 * Runs a chain given as text: callChain reads it into the caller's ChainRun, computes it, and
 * reports how the run ended, and chainColumns then flattens the computed stations into the
 * caller's column arrays. callChain must end Computed before chainColumns reads run.result.
 */
#include "python/chain_calls.h"

#include <cstdio>

namespace {

void copyReason(ChainCallOutcome& outcome, const char* reason) {
    // A null reason is copied as an empty text, and snprintf always ends the copy with a NUL
    // within sizeof outcome.reason.
    std::snprintf(outcome.reason, sizeof outcome.reason, "%s", reason != nullptr ? reason : "");
}

}  // namespace

ChainCallOutcome callChain(const char* text, long size, ChainRun& run) {
    ChainCallOutcome outcome{};
    ChainFileError error{};
    // The reader keeps nothing between calls: texts are read at once.
    const ChainFileOutcome read = readChainText(text, size, run.input, error);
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
        const ChainStationValues v = chainStationValues(in, st);
        const double values[CHAIN_NUMBER_COLUMNS] = {st.x, st.zs, st.h, v.wsp, v.v, v.hE, v.F};
        for (int c = 0; c < CHAIN_NUMBER_COLUMNS; ++c) out.number[c][i] = values[c];
        // Reaches are counted from 0 in the result but from 1 in the columns, as the CSV counts
        // them, so reach 0 is written as 1.
        out.reach[i] = st.reach + 1;
        out.regime[i] = static_cast<std::uint8_t>(st.regime);
        out.profile[i] = static_cast<std::uint8_t>(st.profile);
        out.event[i] = static_cast<std::uint8_t>(st.event);
    }
}

