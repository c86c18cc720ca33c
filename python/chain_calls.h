// Pelvarin's chain of reaches for a script: the text of a chain read as
// `pelvarin --chain FILE` reads its file (backwater/chain_file.h), the chain
// computed (core/chain.h), and its stations as the columns of --csv.
// Symbols and units as in core/chain.h:
//   x   station from the upstream end of the chain, increasing downstream [m]
//   zs  bed level, 0 at x = 0                                              [m]
//   h   depth                                                              [m]
//   wsp water level zs + h                                                 [m]
//   v   mean velocity Q / A                                              [m/s]
//   hE  energy level wsp + beta v^2 / 2g                                   [m]
//   F   specific force beta Q^2 / (g A) + A ybar                         [m^3]
#pragma once

#include <cstdint>

#include "backwater/chain_file.h"
#include "backwater/chain_outputs.h"
#include "core/chain.h"

// The storage of one chain: its input, the computation's working storage
// and the result with every station, some 6 MB. The caller allocates it,
// one per call, so that chains can be computed side by side.
struct ChainRun {
    ChainInput input;
    ChainWork work;
    ChainResult result;
};

enum class ChainCallEnd {
    Computed,   // run.result holds the solution
    Malformed,  // the text breaks a rule of the chain's text: `line` and `reason`
    Unsolved,   // the chain has no solution: `reason`, as the console tells it
};

struct ChainCallOutcome {
    ChainCallEnd end;
    long line;  // Malformed: the line at fault, 1-based; else 0
    char reason[sizeof(ChainFileError::reason)];  // German, without the line number
};

// Reads the chain from the `size` bytes of `text` and computes it into
// `run`: the console's pelvarin --chain without its outputs. A text the
// console refuses with exit status 2 ends Malformed with the console's line
// and reason, a chain it answers with "no solution" (exit status 1) ends
// Unsolved with the console's reason.
ChainCallOutcome callChain(const char* text, long size, ChainRun& run);

// The columns of --csv: x, zs, h, wsp, v, hE, F, each of
// run.result.stationCount doubles.
constexpr int CHAIN_NUMBER_COLUMNS = 7;

// Where chainColumns writes the stations: the numbers, the reach of each
// (1-based, as the CSV counts), and the codes of its regime, profile type
// and event, each the value of its enumeration in core/chain.h (the index
// into the names below).
struct ChainColumns {
    double* number[CHAIN_NUMBER_COLUMNS];
    std::int32_t* reach;
    std::uint8_t* regime;
    std::uint8_t* profile;
    std::uint8_t* event;
};

// The stations of a computed chain, the numbers computed as --csv computes
// them, bit for bit.
void chainColumns(const ChainRun& run, const ChainColumns& out);

// The counts of the enumerations of core/chain.h whose names the module
// lists; the names are those of backwater/chain_outputs.h (flowRegimeName,
// stationEventName, junctionElementName, junctionFlowName, chainProfileName,
// reachProfileText), the ones the summary and the CSV give.
constexpr int CHAIN_REGIME_COUNT = 3;
constexpr int CHAIN_EVENT_COUNT = 4;
constexpr int CHAIN_PROFILE_COUNT = 11;
