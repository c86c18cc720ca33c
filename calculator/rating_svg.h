// The picture of a rating table: the depth of uniform flow h and the
// critical depth hgr against the discharge Q, as SVG, the way a rating
// curve is read (discharge across, depth up). Discharges that no depth up
// to 1000 m carries are left as gaps.
#pragma once

#include <cstdio>

#include "calculator/uniform_flow.h"
#include "text/value_range.h"

// One row of the table: the discharge and its depths.
struct RatingPoint {
    bool found;  // a depth carries Q
    double Q;    // [m^3/s]
    double h;    // depth of uniform flow [m]
    double hgr;  // critical depth of Q [m]
};

// The row of value i of `range`: by discharge, Q is the value and h the
// depth that carries it; by depth, h is the value and Q what it carries.
RatingPoint ratingPoint(const UniformFlowInput& channel, const ValueRange& range, bool byDischarge, long i);

// The picture of the rows of `range` (at most VALUE_RANGE_MAX_ROWS).
void writeRatingSvg(std::FILE* out, const UniformFlowInput& channel, const ValueRange& range, bool byDischarge);
