// A design sweep of a chain of reaches over its discharge: per discharge
// the count of jumps, each jump's reach, station and depths, the depths on
// either side of each junction and the message codes, as CSV.
#pragma once

#include <cstdio>
#include <vector>

#include "core/chain.h"
#include "text/value_range.h"

// The jumps of one discharge, for the picture.
struct ChainSweepPoint {
    double Q;
    bool computed;
    std::vector<double> jumps;  // stations [m]
};

// The header Q,jumps,jump.1.reach,jump.1.x,jump.1.h1,jump.1.h2,...
// (as many jumps as the most any discharge has), junction.1.h_up,
// junction.1.h_down, ..., warnings, and one row per discharge of `range`
// with the chain `in` otherwise as given, computed on `threads` threads
// (0: all the hardware has); numbers with 17 significant digits, a
// discharge refused or without a solution with empty cells and its reason.
// With `points`, also each discharge's jumps. Answers false where writing
// failed.
bool writeChainSweep(std::FILE* out, const ChainInput& in, const ValueRange& range, int threads,
                     std::vector<ChainSweepPoint>* points);
