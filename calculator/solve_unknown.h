// Uniform flow solved for any one of its inputs: the value of the depth, the
// bed width, a bank slope, the roughness or the bed slope at which uniform
// flow (uniformDischarge, the formulas of computeUniformFlow) carries a given
// discharge. Symbols and units as in core/section.h.
#pragma once

#include "calculator/uniform_flow.h"

enum class UnknownInput {
    Depth,      // h, in (0, 1000]
    BedWidth,   // bso, in (0, 5000]
    RightBank,  // m, in [0, 100], n as given
    LeftBank,   // n, in [0, 100], m as given
    BothBanks,  // m = n, in [0, 100]
    Roughness,  // kst, in (0, 150]
    Slope,      // Iso, in (0, 0.1]
};

enum class SolveOutcome {
    Found,
    AboveRange,  // only a value above the field's range carries Q
    BelowRange,  // only a value below the field's range carries Q
    NoValue,     // within the range the discharge jumps over Q
};

struct Solution {
    SolveOutcome outcome;
    double value;  // Found: the value of the unknown
};

// The value of `x` at which uniform flow of `in` (its other inputs as given)
// carries Q > 0. Contract:
//   - The discharge grows with every unknown (with the slope, within each
//     of its two formulas). The search is solveRelativeBisection
//     (core/bisection.h) of uniformDischarge - Q over the unknown's range,
//     so the value lies below the root by less than 1e-7 of min(1, itself):
//     Q(value) <= Q <= Q(value + that width).
//   - The range is the one its field accepts: (0, 1000] m for the depth,
//     (0, 5000] m for bso, [0, 100] for m and n, (0, 150] for kst and
//     (0, 0.1] for Iso. Beyond its ends the outcome is AboveRange or
//     BelowRange, without a search.
//   - The slope: below 0.05 the Strickler velocity applies, from 0.05 on the
//     steep-slope formula, and the discharge jumps at 0.05, up or down. The
//     mild side (0, 0.05) is searched where it reaches Q, else the steep side
//     [0.05, 0.1]; where both do, the mild slope is taken. A Q that neither
//     reaches while lying between their discharges falls into the jump:
//     NoValue.
Solution solveForDischarge(const UniformFlowInput& in, UnknownInput x, double Q);

// The input with the unknown set to `value` (both banks for BothBanks).
UniformFlowInput withUnknown(const UniformFlowInput& in, UnknownInput x, double value);
