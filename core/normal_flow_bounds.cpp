#include "core/normal_flow_bounds.h"

#include <cmath>

#include "core/bisection.h"
#include "core/constants.h"
#include "core/section.h"

namespace {

// The interval, as fractions of hn: wider than the 1 % band on both sides,
// so that a march is inside it once it has entered the band.
constexpr double LOW_SHARE = 0.985;
constexpr double HIGH_SHARE = 1.02;
// The largest upper bound: far below the depths at which two neighbouring
// doubles lie further apart than the bisection's tolerance.
constexpr double HIGH_MAX = 1e6;  // [m]
// The rounding of the computed residual, per unit of its terms: 64 times
// the budget of march.cpp.
constexpr double ROUNDING = 0x1p-40;
// The exponent of the mean radius in the derivative of the loss, rounded up.
constexpr double RADIUS_EXPONENT_MAX = 1.34;
static_assert(RADIUS_EXPONENT_MAX > FRICTION_EXPONENT);
// On the kept branch, the depth from which the residual is asked to fall.
constexpr double FALLS_SHARE = 0.88;
// The depths looked at, 0.6 low and FALLS_SHARE low, lie above where the
// mean radius may fall (0.42 of the depth stepped from), for every depth up
// to high; 0.6 K lies below low for every K up to high; a bisection on
// [0.6 K, 3 K] looks at 1.8 K and 1.2 K, both above high, and then at
// 0.9 K, above FALLS_SHARE low and below low.
static_assert(0.6 * LOW_SHARE > 0.42 * HIGH_SHARE);
static_assert(0.6 * HIGH_SHARE < LOW_SHARE);
static_assert(1.2 * LOW_SHARE > HIGH_SHARE);
static_assert(0.9 * HIGH_SHARE < LOW_SHARE && FALLS_SHARE < 0.9 * (1.0 - 1e-9));

// Q^2 / (kst^2 A^2 R^e): the friction slope of uniform flow at depth h.
double frictionSlope(const Channel& c, double h) {
    const double A = wettedArea(c.section, h);
    const double v = c.Q / A;
    return v * v / (c.kst * c.kst * std::pow(hydraulicRadius(c.section, h), FRICTION_EXPONENT));
}

// beta Q^2 B / (g A^3) at depth h: below 1 above the critical depth of the
// energy balance, where the specific energy rises with h.
double criticalRatio(const Channel& c, double beta, double h) {
    const double A = wettedArea(c.section, h);
    return beta * c.Q * c.Q * topWidth(c.section, h) * INV_GRAVITY / (A * A * A);
}

// h + beta Q^2 / (2 g A^2): the specific energy at depth h.
double specificEnergy(const Channel& c, double beta, double h) {
    const double v = c.Q / wettedArea(c.section, h);
    return h + beta * VELOCITY_HEAD_FACTOR * v * v;
}

}  // namespace

bool normalFlowBounds(const Step& step, StepBranch branch, double hn, DepthBounds& bounds) {
    const Channel& c = step.channel;
    const double l = step.l;
    const double beta = step.beta;
    const double low = LOW_SHARE * hn;
    const double high = HIGH_SHARE * hn;
    bounds = {low, high};
    if (!(l > 0.0 && beta >= 0.0 && low > 0.0 && high <= HIGH_MAX && c.Iso > 0.0)) return false;
    if (branch.kept && !(branch.hb > 0.0 && branch.hb < low)) return false;
    // The lowest depth a step evaluates the residual at.
    const double lowest = branch.kept && branch.hb < 0.6 * low ? branch.hb : 0.6 * low;

    // 1. The residual rises with the depth stepped from (and so hc < low).
    const double lossSlope = l * frictionSlope(c, low) * (2.0 + RADIUS_EXPONENT_MAX) * topWidth(c.section, high) /
                             (2.0 * wettedArea(c.section, low));
    if (!(1.0 - criticalRatio(c, beta, low) - lossSlope > 1e-9)) return false;

    // 2. Its signs at low + 2 tol and at high.
    const double belowLow = l * (frictionSlope(c, low + 2.0 * BISECTION_TOLERANCE) - c.Iso) - 2.0 * BISECTION_TOLERANCE;
    const double aboveHigh = l * (frictionSlope(c, high) - c.Iso);

    // 3. Below where it is known to fall: the largest specific energy there.
    double highestEnergy = 0.0;
    if (branch.kept) {
        if (!(criticalRatio(c, beta, FALLS_SHARE * low) < 1.0 - 1e-9)) return false;
        highestEnergy = std::fmax(specificEnergy(c, beta, branch.hb), specificEnergy(c, beta, FALLS_SHARE * low));
    } else {
        highestEnergy = std::fmax(specificEnergy(c, beta, 0.6 * low), specificEnergy(c, beta, 0.6 * high));
    }
    const double belowFall = specificEnergy(c, beta, low) - highestEnergy - l * c.Iso;

    // 4. Each beyond the rounding of the computed residual.
    const double vLowest = c.Q / wettedArea(c.section, lowest);
    const double heads = beta * vLowest * vLowest * INV_GRAVITY;
    const double loss = l * frictionSlope(c, lowest);
    const double rounding = ROUNDING * (2.0 * loss + 2.0 * heads + 4.0 * high + l * c.Iso);
    return belowLow > 2.0 * rounding && belowFall > 2.0 * rounding && -aboveHigh > 2.0 * rounding &&
           std::isfinite(rounding);
}
