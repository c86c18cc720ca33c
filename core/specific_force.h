// The specific force (momentum function) of a trapezoidal section and the
// sequent depths of a hydraulic jump. Symbols and units as in section.h,
// and:
//   beta  momentum coefficient on Q^2 / (g A): the energy coefficient of
//         the march, so that the minimum of F lies at its critical depth hb
//         [-]
//   F     specific force per unit weight of water [m^3]
// Of the channel only the section and the discharge enter; roughness and
// slope do not act across a jump.
#pragma once

#include "core/channel.h"

// F(h) = beta Q^2 / (g A) + bso h^2 / 2 + (m + n) h^3 / 6  [m^3]: the
// momentum flux over g and the hydrostatic force of the section, A times
// the depth of its centroid. Falls with h below hb, where
// beta Q^2 B = g A^3, and rises above it.
double specificForce(const Channel& channel, double beta, double h);

// The sequent (conjugate) depth of h1 [m]: the depth on the other side of
// hb with the same specific force, hb being the critical depth of the
// balance (criticalDepth of sqrt(beta) Q). Contract:
//   - Expects Q > 0, beta > 0, h1 > 0 and hb > 0.
//   - h1 below hb: the bracket [hb, 2^k hb] with the smallest k at which
//     F reaches F(h1); h1 above hb: [2^-k hb, hb] with the smallest k at
//     which F reaches F(h1) (widenBracket of bisection.h). The bisection
//     of bisection.h then runs on F(h) - F(h1) over that bracket, from its
//     lower end (hb for h1 below hb, the far end for h1 above it), down to
//     a bracket no wider than 1e-7 of min(1, its upper end)
//     (solveRelativeBisection's test), and returns its lower end: less
//     than that width below the sequent depth.
//   - Where F(hb) is not below F(h1) (h1 within the rounding of hb), the
//     result is hb: no jump. Where widenBracket finds no such end (a force
//     beyond the range of a double), the result is the last end tried.
double sequentDepth(const Channel& channel, double beta, double h1, double hb);
