#include "core/march.h"

#include <cmath>

#include "core/step_terms.h"

using namespace step_terms;

namespace {

// A guessed step: settling the signs of the residual away from the guessed
// root, and proving them afterwards.
//
// Where the residual falls. The residual is
//   f(h) = C - h - beta Q^2 / (2 g A(h)^2) + hf(h),  C not depending on h.
// - The first two terms together have the derivative
//   -(1 - beta Q^2 B / (g A^3)), negative above hb, where beta Q^2 B = g A^3,
//   and everywhere for beta <= 0.
// - The friction loss hf = l vm^2 / (kst^2 Rm^e), vm = 2Q / (AK + AT), falls
//   where Rm = (AK + AT) / (UK + UT) does not: d Rm / dh has the sign of
//     B (UK + UT) - (AK + AT) U' = 2 bso^2 + 2 bso (m + n) h
//                                  + U' (m + n) (hK h + (h^2 - hK^2) / 2),
//   with U' = sqrt(1+m^2) + sqrt(1+n^2): not negative from h = (sqrt 2 - 1) hK,
//   0.4143 hK, on. (Below it a triangle's Rm falls.) So f falls strictly
//   from `fallsFrom` on: the larger of hb and 0.42 hK (0.42 hK alone for
//   beta <= 0).
//
// The settled signs. The step runs its bisection once with every residual
// at a depth from fallsFrom on and outside the guessed window (low, high)
// taken as settled: +1 below the window, -1 above it. Let A be the highest
// depth settled positive and B the lowest settled negative. If the true
// residual is positive at A, it is positive at every depth settled positive,
// all lying in [fallsFrom, A]; if it is negative at B, it is negative at
// every depth settled negative.
//
// How far the computed residual lies from the true one. The true residual
// is the formula in exact arithmetic on the stored inputs and constants
// (m + n, the bank factor, 1/(2g) and e as the doubles they are; the power
// exact), which falls as shown above. With u = 2^-53, each operation rounds
// by at most u of its result, and a relative error r of a term costs r times
// that term. Per source of error, in units of u of the term it falls on:
constexpr double AREA_ERROR = 3.0;  // A: the products h h of its first term, the sum
constexpr double SQUARED_VELOCITY_ERROR = 2.0 * (AREA_ERROR + 1.0) + 1.0;  // (Q / A)^2
constexpr double HEADS_ERROR = SQUARED_VELOCITY_ERROR + 1.0 + 2.0;  // their difference, times beta and 1/(2g)
constexpr double MEAN_AREA_ERROR = 4.0;  // S = AK + AT: hK + h, the three products of its terms, two sums
constexpr double LOSS_NUMERATOR_ERROR = 2.0 * (MEAN_AREA_ERROR + 1.0) + 1.0 + 1.0;  // T = (2Q/S)^2 l
constexpr double MEAN_PERIMETER_ERROR = 3.0;  // UK + UT: hK + h, the product, the sum
constexpr double RADIUS_ERROR = MEAN_AREA_ERROR + MEAN_PERIMETER_ERROR + 1.0;  // Rm = S / P
constexpr double POWER_ERROR = 1.34 * RADIUS_ERROR + 2.0;  // Rm^e, e < 1.34, and portablePow's own 2u
constexpr double LOSS_ERROR = LOSS_NUMERATOR_ERROR + POWER_ERROR + 3.0;  // hf: kst^2, the product, the quotient
// The four sums of ((hf + E) - l Iso) - h, each rounding by u of all it has
// summed so far (and l Iso its own product), and E's own sum + hK:
//   on |hf|: LOSS_ERROR + 3
//   on the velocity heads H = beta (vK^2 + vT^2) / (2g): HEADS_ERROR + 1
//     (E's sum) + 3 (E in the sums, |E| <= hK + H)
//   on hK: 1 + 3, and 3 more for the sum with h <= 3 hK
//   on |l Iso|: 3
constexpr double ON_LOSS = LOSS_ERROR + 3.0;
constexpr double ON_HEADS = HEADS_ERROR + 4.0;
constexpr double ON_DEPTH = 7.0;
constexpr double ON_FALL = 3.0;
// The margin below weighs the terms as 2 |hf| + 2 H + 4 hK + |l Iso|, so
// per unit of that sum the error is at most
constexpr double ERROR_PER_TERM = [] {
    const double shares[] = {ON_LOSS / 2.0, ON_HEADS / 2.0, ON_DEPTH / 4.0, ON_FALL};
    double most = 0.0;
    for (double share : shares) most = share > most ? share : most;
    return most;
}();
// which, second-order terms included, stays below 2^-46 of the terms:
constexpr double ERROR_BOUND = 0x1p-46;
static_assert(ERROR_PER_TERM * ROUNDOFF * 2.0 <= ERROR_BOUND, "the rounding budget must fit twice");
//
// The terms are largest at fallsFrom, the lowest depth settled: the velocity
// head at h and the loss fall with h there, and hK + h <= 4 hK. `margin`
// takes 2^-40 of them at fallsFrom, 64 times the bound of the error anywhere
// in [fallsFrom, 3 hK]:
constexpr double MARGIN = 0x1p-40;
static_assert(MARGIN == 64.0 * ERROR_BOUND);
// So where the computed residual at A exceeds the margin, the true one
// exceeds 63/64 of it, and so does the true residual at every depth settled
// positive; the computed residual there stays above 62/64 of it: positive,
// and not zero. The same holds for B below -margin. Then every settled sign
// is the sign the bisection would have found, and it took the very steps it
// takes with the computed residual: the depth is the same to the last bit.
// The quick residual at A (or B) vouches for the computed one where it lies
// beyond the margin by more than its error bound. Where any of that fails,
// the step runs again with every residual evaluated.

// Rounding margin of the computed residual over [x, 3 hK], x >= 0.42 hK:
// MARGIN of the terms summed, the velocity heads and the loss taken at x,
// where they are largest (the loss with the rough power, doubled).
double roundingMargin(const StepTerms& t, double x) {
    const TrialTerms atX = trialTerms(t, x);
    const double lossAtX = std::fabs(atX.T * t.invKst2 * roughPow(atX.Rm, -FRICTION_EXPONENT)) * 2.0;
    const double AT = t.mPlusN * 0.5 * x * x + t.bso * x;
    const double vT = t.Q / AT;
    const double heads = t.beta * VELOCITY_HEAD_FACTOR * (t.vKsq + vT * vT);
    return MARGIN * (4.0 * t.hKnown + 2.0 * std::fabs(heads) + lossAtX + std::fabs(t.l * t.Iso));
}

// Rm does not fall from (sqrt 2 - 1) hK on; 0.42 hK leaves room for the
// roundings of the depths.
constexpr double RADIUS_RISES_FROM = 0.42;
static_assert(RADIUS_RISES_FROM > 0.41421356237309515);

// Where the residual falls strictly; NaN where that is not known, so that no
// depth is settled. hb is found to within 1e-7 below the root of its
// residual, whose exponent 0.33333333333 moves it by far less than the room
// taken here.
double fallsFromOf(const StepTerms& t, StepBranch branch) {
    if (!(t.l > 0.0)) return NAN;        // downstream steps guess nothing
    if (!(t.hKnown > 0.0)) return NAN;  // the radius argument needs a depth
    const double fromRadius = RADIUS_RISES_FROM * t.hKnown;
    if (!(t.beta > 0.0)) return fromRadius;
    if (!branch.kept || !(branch.hb >= 0.0)) return NAN;
    const double hb = branch.hb * (1.0 + 1e-8) + 2e-7;
    return hb > fromRadius ? hb : fromRadius;
}

// What a step settles and sees of its residual.
struct Sightings {
    double low, high;   // the window of the guessed root
    double fallsFrom;   // nothing is settled below it; NaN for nothing at all
    bool settledAny;
    double positiveAt;  // A: the highest depth settled positive, or -infinity
    double negativeAt;  // B: the lowest depth settled negative, or infinity
    // The latest depth of each sign, the ends of the bisection's last
    // bracket, and their residuals (NaN where settled), for the next guess.
    double lastPositive, lastPositiveValue;
    double lastNegative, lastNegativeValue;
};

Sightings sightingsOf(double low, double high, double fallsFrom) {
    return {low, high, fallsFrom, false, -INFINITY, INFINITY, NAN, NAN, NAN, NAN};
}

// The residual evaluated, and seen.
[[gnu::noinline]] double evaluated(const StepTerms& t, Sightings& s, double h) {
    const double value = residualForSign(t, h);
    if (value > 0.0) {
        s.lastPositive = h;
        s.lastPositiveValue = value;
    } else if (value < 0.0) {
        s.lastNegative = h;
        s.lastNegativeValue = value;
    }
    return value;
}

// The residual as the bisection sees it: settled outside the window, from
// fallsFrom on, and evaluated everywhere else. The settling is the common
// case of a guessed step, a handful of instructions.
[[gnu::always_inline]] inline double sighted(const StepTerms& t, Sightings& s, double h) {
    if (!(h >= s.fallsFrom) || (h > s.low && h < s.high)) return evaluated(t, s, h);
    s.settledAny = true;
    if (h <= s.low) {
        s.positiveAt = h > s.positiveAt ? h : s.positiveAt;
        s.lastPositive = h;
        s.lastPositiveValue = NAN;
        return 1.0;
    }
    s.negativeAt = h < s.negativeAt ? h : s.negativeAt;
    s.lastNegative = h;
    s.lastNegativeValue = NAN;
    return -1.0;
}

// Proves the settled signs (see above); fills in the residuals at A and B
// where they are ends of the last bracket.
bool settledSignsHold(const StepTerms& t, Sightings& s) {
    if (!s.settledAny) return true;
    const double margin = roundingMargin(t, s.fallsFrom);
    if (s.positiveAt != -INFINITY) {
        const QuickResidual r = quickResidual(t, s.positiveAt);
        if (!(r.value - r.error > margin)) return false;
        if (s.lastPositive == s.positiveAt) s.lastPositiveValue = r.value;
    }
    if (s.negativeAt != INFINITY) {
        const QuickResidual r = quickResidual(t, s.negativeAt);
        if (!(-r.value - r.error > margin)) return false;
        if (s.lastNegative == s.negativeAt) s.lastNegativeValue = r.value;
    }
    return true;
}

// The root inside the last bracket, interpolated between the residuals at
// its ends; h itself where they are not both known.
double rootInside(const Sightings& s, double h) {
    if (!(s.lastPositiveValue > 0.0 && s.lastNegativeValue < 0.0)) return h;
    const double p = s.lastPositive, n = s.lastNegative;
    return p + (n - p) * (s.lastPositiveValue / (s.lastPositiveValue - s.lastNegativeValue));
}

template <class Residual>
StepDepth stepBy(Residual f, const March& march, double hKnown) {
    return march.step.l < 0.0 ? downstreamStep(f, march.branch.hb, hKnown) : upstreamStep(f, march.branch, hKnown);
}

}  // namespace

March startMarch(const Step& step, StepBranch branch) {
    March march{step, branch, {}};
    march.memory.miss = -1.0;
    return march;
}

StepDepth marchStep(March& march, double hKnown) {
    StepMemory& memory = march.memory;
    if (const StepDepth* seen = recallStep(memory, hKnown)) {
        ++memory.recalled;
        return *seen;
    }
    const StepTerms t = stepTerms(march.step, hKnown);
    const double fallsFrom = fallsFromOf(t, march.branch);
    RootWindow window{};
    const bool guessed = !std::isnan(fallsFrom) && guessRoot(memory, hKnown, window);
    Sightings s{};
    const auto f = [&t, &s](double h) { return sighted(t, s, h); };
    StepDepth depth{};
    bool settled = false;
    if (guessed) {
        s = sightingsOf(window.low, window.high, fallsFrom);
        depth = stepBy(f, march, hKnown);
        settled = settledSignsHold(t, s);
    }
    if (!settled) {
        s = sightingsOf(0.0, 0.0, NAN);  // nothing settled: every residual evaluated
        depth = stepBy(f, march, hKnown);
    }
    memory.proven += guessed && settled;
    memory.unproven += guessed && !settled;
    const double root = depth.criticalAssumed ? NAN : rootInside(s, depth.h);
    rememberStep(memory, hKnown, depth, root, guessed ? &window : nullptr);
    return depth;
}

int marchSections(March& march, double h, int count, double* depth) {
    int firstAssumed = NONE_ASSUMED;
    for (int i = 0; i < count; ++i) {
        depth[i] = h;
        const StepDepth next = marchStep(march, h);
        h = next.h;
        if (next.criticalAssumed && firstAssumed == NONE_ASSUMED) firstAssumed = i + 1;
    }
    return firstAssumed;
}

double settlesSignsFrom(const Step& step, StepBranch branch, double hKnown) {
    return fallsFromOf(stepTerms(step, hKnown), branch);
}
