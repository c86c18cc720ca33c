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
// The lowest depth looked at, 0.6 low, lies above where the mean radius may
// fall (0.42 of the depth stepped from), for every depth up to high; and
// 0.6 K lies below low for every K up to high.
static_assert(0.6 * LOW_SHARE > 0.42 * HIGH_SHARE);
static_assert(0.6 * HIGH_SHARE < LOW_SHARE);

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

bool normalFlowBounds(const Step& step, double hn, DepthBounds& bounds) {
    const Channel& c = step.channel;
    const double l = step.l;
    const double low = LOW_SHARE * hn;
    const double high = HIGH_SHARE * hn;
    bounds = {low, high};
    if (!(l > 0.0 && step.beta >= 0.0 && low > 0.0 && high <= HIGH_MAX && c.Iso > 0.0)) return false;
    const double lowest = 0.6 * low;

    // 2. It rises with the depth stepped from (and so hc lies below low).
    const double lossSlope = l * frictionSlope(c, low) * (2.0 + RADIUS_EXPONENT_MAX) * topWidth(c.section, high) /
                             (2.0 * wettedArea(c.section, low));
    if (!(1.0 - criticalRatio(c, step.beta, low) - lossSlope > 1e-9)) return false;

    // 3. Its signs below low + 2 tol and above high, beyond its rounding.
    const double vLowest = c.Q / wettedArea(c.section, lowest);
    const double heads = step.beta * vLowest * vLowest * INV_GRAVITY;
    const double loss = l * frictionSlope(c, lowest);
    const double rounding = ROUNDING * (2.0 * loss + 2.0 * heads + 4.0 * high + l * c.Iso);
    const double belowLow = l * (frictionSlope(c, low + 2.0 * BISECTION_TOLERANCE) - c.Iso) - 2.0 * BISECTION_TOLERANCE;
    const double aboveHigh = l * (frictionSlope(c, high) - c.Iso);
    // 1. Below the critical depth, where the residual need not fall.
    const double steepest = specificEnergy(c, step.beta, lowest) > specificEnergy(c, step.beta, 0.6 * high)
                                ? specificEnergy(c, step.beta, lowest)
                                : specificEnergy(c, step.beta, 0.6 * high);
    const double belowCritical = specificEnergy(c, step.beta, low) - steepest - l * c.Iso;
    return belowLow > 2.0 * rounding && belowCritical > 2.0 * rounding && -aboveHigh > 2.0 * rounding &&
           std::isfinite(rounding);
}
