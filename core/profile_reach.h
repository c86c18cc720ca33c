// How far a marched profile reaches: the run of its depths outside a 1 %
// band around the normal depth, and the station of a hydraulic jump, where
// the profile meets the flow on the other side of the critical depth.
// Symbols and units as in section.h and standard_step.h. The depths are
// those of a march at 1 m stations, depth[0] at the control.
#pragma once

#include <cstdint>

#include "core/channel.h"

// The band around hn inside which the flow counts as uniform again.
constexpr double DRAWDOWN_BAND = 0.99;
constexpr double BACKWATER_BAND = 1.01;

// The last station of the unbroken run from station 0 whose depths lie
// outside the band, above it (`above`) or below it; 0 when depth[0] lies
// inside it already, count - 1 when the run reaches the last station.
std::int32_t runOutsideBand(const double* depth, int count, double hn, bool above);

// A hydraulic jump between a marched profile and the flow of depth hOther
// on the other side of hb.
struct Jump {
    bool located;          // the march found it within its stations
    bool atControl;        // at the control: the march's first depth already balances hOther
    std::int32_t station;  // the last station before the jump, in the march's direction [m]
    double h1;             // the supercritical depth before the jump [m]
    double h2;             // its sequent depth, on the subcritical side [m]
};

// The first station whose depth has a specific force no larger than that
// of the flow of depth hOther: where the jump stands. count where none has.
int jumpStation(const Channel& channel, double beta, double hOther, const double* depth, int count);

// The jump at station j of a march of count stations (j = count: none),
// with h1 the supercritical depth before it and h2 its sequent depth
// (sequentDepth, on hb).
Jump jumpAt(const Channel& channel, double beta, double hb, int j, int count, double h1);
