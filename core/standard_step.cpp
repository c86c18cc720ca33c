#include "core/standard_step.h"

#include <cmath>

#include "core/bisection.h"
#include "core/constants.h"
#include "core/depth_solvers.h"
#include "core/portable_pow.h"
#include "core/quick_pow.h"
#include "core/section.h"
#include "core/step_memory.h"

namespace {

// Everything of the residual that does not depend on the trial depth. One
// march calls the residual some 26 times per profile with the same known
// section, so these terms are formed once per call of nextProfileDepth. Each
// is the same single operation on the same operands as in the full formula,
// so the residual keeps every bit.
struct StepTerms {
    double hKnown, beta, bso, Q, l, kst, Iso;
    double mPlusN;  // m + n
    double bank;    // sqrt(1+n^2) + sqrt(1+m^2)
    double vKsq;    // (Q / A(hKnown))^2
    double invKst2; // 1 / kst^2, for the quick friction loss only
};

StepTerms stepTerms(const Step& step, double hKnown) {
    const Channel& c = step.channel;
    const TrapezoidSection& s = c.section;
    const double AK = wettedArea(s, hKnown);
    const double vK = c.Q / AK;
    return {hKnown, step.beta, s.bso, c.Q, step.l, c.kst, c.Iso, s.m + s.n, bankLengthFactor(s.m, s.n), vK * vK,
            1.0 / (c.kst * c.kst)};
}

// The terms of the residual at a trial depth h, up to the friction loss.
struct TrialTerms {
    double E;   // energy head of the known section less the trial velocity head, from its bed
    double T;   // l vm^2
    double Rm;  // mean hydraulic radius
};

[[gnu::always_inline]] inline TrialTerms trialTerms(const StepTerms& t, double h) {
    const double AT = t.mPlusN * 0.5 * h * h + t.bso * h;
    const double vT = t.Q / AT;
    const double vTsq = vT * vT;
    const double E = (t.vKsq - vTsq) * t.beta * VELOCITY_HEAD_FACTOR + t.hKnown;
    const double S = (t.hKnown + h) * t.bso + t.mPlusN * 0.5 * (t.hKnown * t.hKnown + h * h);  // AK + AT
    const double vm = 2.0 * t.Q / S;  // mean velocity Q / (S/2)
    const double T = vm * vm * t.l;
    const double P = t.bank * (t.hKnown + h) + 2.0 * t.bso;  // UK + UT
    return {E, T, S / P};  // Rm: mean area over mean perimeter
}

// The residual, given Rm raised to FRICTION_EXPONENT.
double residualWith(const StepTerms& t, const TrialTerms& trial, double h, double RmPower) {
    const double hf = trial.T / (RmPower * (t.kst * t.kst));  // friction loss over l
    return ((hf + trial.E) - t.l * t.Iso) - h;
}

double residual(const StepTerms& t, double h) {
    const TrialTerms trial = trialTerms(t, h);
    return residualWith(t, trial, h, portablePow(trial.Rm, FRICTION_EXPONENT));
}

// Error budget of the value the sign test forms against the exact residual.
// The two differ in the friction loss and in the order of their sums:
//   exact:  ((hf + E) - l Iso) - h,  hf = T / (portablePow(Rm, e) kst^2)
//   quick:  hfq + ((E - l Iso) - h), hfq = (T (1/kst^2)) power(Rm, -e)
// The last rounding of each keeps its sign, so the sign test compares what
// stands before it. With u = 2^-53 the rounding of one operation:
//   - the loss: the power's error eps against portablePow, portablePow's
//     own below 2u, three roundings of the quick loss (1/kst^2 and two
//     products) and two of the exact one (the product and the quotient;
//     kst^2 is the same in both):
//       |hfq - hf| <= |hfq| (eps + 7u) / (1 - eps - 7u)
//   - the sums: hf + E and then - l Iso in the exact residual, E - l Iso
//     and then - h in the quick value, each rounding by u of what it sums:
//       u (2 |hf| + 4 |E| + 3 |l Iso| + |h|)
// The bound adds both (the 2u |hf| of the sums taken into the loss's
// factor), the factors rounded up so that the roundings of the bound itself
// are covered. Beyond it the sign of the quick value is the
// exact residual's.
constexpr double ROUNDOFF = 0x1p-53;
constexpr double SUM_ROUNDING = ROUNDOFF * (1.0 + 0x1p-40);  // u, rounded up

constexpr double lossErrorFactor(double powerError) {
    return ((powerError + 7.0 * ROUNDOFF) / (1.0 - powerError - 7.0 * ROUNDOFF) + 2.0 * ROUNDOFF) *
           (1.0 + 0x1p-40);
}
constexpr double ROUGH_LOSS_ERROR = lossErrorFactor(ROUGH_POW_ERROR);
constexpr double QUICK_LOSS_ERROR = lossErrorFactor(QUICK_POW_ERROR);

// A value of the residual that a bisection may use in its place: of the same
// sign, and zero only where the residual is. A bisection looks at nothing
// but the sign and at a zero, so it takes the same steps to the same bits.
//
// The friction loss is first formed with the rough power, then, where that
// leaves doubt, with the quick one; the other terms are summed while the
// power is being formed. Where the value lies within the error budget of
// the exact residual, next to a root, the exact residual is formed.
[[gnu::always_inline]] inline double residualForSign(const StepTerms& t, double h) {
    const TrialTerms trial = trialTerms(t, h);
    const double rest = (trial.E - t.l * t.Iso) - h;
    const double lossFactor = trial.T * t.invKst2;
    const double sums = (4.0 * std::fabs(trial.E) + 3.0 * std::fabs(t.l * t.Iso) + std::fabs(h)) * SUM_ROUNDING;
    auto decided = [&](double hf, double lossError, double& value) {
        value = hf + rest;
        const double bound = std::fabs(hf) * lossError + sums;
        return std::fabs(value) > bound;  // false for a NaN
    };
    double value = 0.0;
    if (decided(lossFactor * roughPow(trial.Rm, -FRICTION_EXPONENT), ROUGH_LOSS_ERROR, value)) return value;
    if (decided(lossFactor * quickPow(trial.Rm, -FRICTION_EXPONENT), QUICK_LOSS_ERROR, value)) return value;
    return residualWith(t, trial, h, portablePow(trial.Rm, FRICTION_EXPONENT));
}

// The rule of nextProfileDepthOnBranch with the residual f, whatever forms
// its sign.
template <class Residual>
StepDepth stepOnBranch(Residual f, SubcriticalBranch branch, double hKnown) {
    const double lo = 0.6 * hKnown;
    const double flo = f(lo);
    const double hi = 3.0 * hKnown;
    if (branch.kept && hKnown >= branch.hb && flo <= 0.0 && f(hi) < 0.0) {
        const double fhb = f(branch.hb);
        if (fhb <= 0.0) return {branch.hb, true};
        return {solveDepthBisectionFrom(f, branch.hb, hi, fhb), false};
    }
    return {solveDepthBisectionFrom(f, lo, hi, flo), false};
}

// The residual formed with the quick power, and how far it may lie from the
// residual that stepResidual forms: the bound of residualForSign's second
// try. Beyond the two, the last roundings of each differ by no more than
// 2^-52 of the terms summed.
struct QuickResidual {
    double value, error;
};

inline QuickResidual quickResidual(const StepTerms& t, double h) {
    const TrialTerms trial = trialTerms(t, h);
    const double rest = (trial.E - t.l * t.Iso) - h;
    const double hf = trial.T * t.invKst2 * quickPow(trial.Rm, -FRICTION_EXPONENT);
    const double sums = (4.0 * std::fabs(trial.E) + 3.0 * std::fabs(t.l * t.Iso) + std::fabs(h)) * SUM_ROUNDING;
    return {hf + rest, std::fabs(hf) * QUICK_LOSS_ERROR + sums};
}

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
//   0.4143 hK, on. So f falls strictly from `fallsFrom` on: the larger of hb
//   and 0.42 hK (0.42 hK alone for beta <= 0).
//
// The settled signs. The step runs its bisection once with every residual
// at a depth from fallsFrom on and outside the guessed window (low, high)
// taken as settled: +1 below the window, -1 above it. Let A be the highest
// depth settled positive and B the lowest settled negative. If the true
// residual is positive at A, it is positive at every depth settled positive,
// all lying in [fallsFrom, A]; if it is negative at B, it is negative at
// every depth settled negative. The computed residual differs from the true
// one, at any depth from fallsFrom up to 3 hK, by some 40
// roundings of at most 2^-53 of the terms summed: less than 2^-46 of them.
// `margin` takes 2^-40 of them, so where the computed residual at A exceeds
// the margin, the true one exceeds 63/64 of it, and the computed residual at
// every depth settled positive stays above 62/64 of it: positive, and not
// zero. The same holds for B below -margin. Then every settled sign is the
// sign the bisection would have found, and it took the very steps it takes
// with the computed residual: the depth is the same to the last bit. The
// quick residual at A (or B) vouches for the computed one where it lies
// beyond the margin by more than its error bound. Where any of that fails,
// the step runs again with every residual evaluated.

// Rounding margin of the computed residual over [x, 3 hK], x >= 0.42 hK:
// 2^-40 of the terms summed, the velocity heads and the loss taken at x,
// where they are largest.
double roundingMargin(const StepTerms& t, double x) {
    const TrialTerms atX = trialTerms(t, x);
    const double lossAtX = std::fabs(atX.T * t.invKst2 * roughPow(atX.Rm, -FRICTION_EXPONENT)) * 2.0;
    const double AT = t.mPlusN * 0.5 * x * x + t.bso * x;
    const double vT = t.Q / AT;
    const double heads = t.beta * VELOCITY_HEAD_FACTOR * (t.vKsq + vT * vT);
    return 0x1p-40 * (4.0 * t.hKnown + 2.0 * std::fabs(heads) + lossAtX + std::fabs(t.l * t.Iso));
}

// Where the residual falls strictly; NaN where that is not known (an energy
// balance with velocity heads off the subcritical branch), so that no depth
// is settled. hb is
// found to within 1e-7 below the root of its residual, whose exponent
// 0.33333333333 moves it by far less than the room taken here.
double fallsFromOf(const StepTerms& t, SubcriticalBranch branch) {
    if (!(t.hKnown > 0.0)) return NAN;  // the radius argument needs a depth
    const double fromRadius = 0.42 * t.hKnown;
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

double downstreamResidual(const StepTerms& t, double h) {
    const TrialTerms trial = trialTerms(t, h);
    const double hf = trial.T / (portablePow(trial.Rm, FRICTION_EXPONENT) * (t.kst * t.kst));
    return ((trial.E - hf) + t.l * t.Iso) - h;
}

// Halvings of the lower end of a downstream step, from 0.6 hKnown: enough to
// reach below the smallest double.
constexpr int DOWNSTREAM_HALVINGS = 1100;

}  // namespace

double stepResidual(const Step& step, double hKnown, double h) {
    return residual(stepTerms(step, hKnown), h);
}

double stepResidualForSign(const Step& step, double hKnown, double h) {
    return residualForSign(stepTerms(step, hKnown), h);
}

double nextProfileDepth(double hKnown, double beta, double bso, double m, double n, double Q, double l,
                        double kst, double Iso) {
    const Step step{{{bso, m, n}, Q, kst, Iso}, beta, l};
    return nextProfileDepthOnBranch(step, {false, 0.0}, hKnown).h;
}

FlowBranch flowBranch(const Channel& channel, double beta, double hn) {
    if (!(beta > 0.0)) return {0.0, false, false, false};
    const double Qb = std::sqrt(beta) * channel.Q;  // beta Q^2 B = g A^3 is the critical flow of sqrt(beta) Q
    const TrapezoidSection& s = channel.section;
    const double hb = criticalDepth(s.bso, s.m, s.n, Qb);
    const bool hbFound = criticalDepthInBracket(s, Qb);
    const bool bothFound = hbFound && normalDepthInBracket(channel);
    return {hb, hbFound, bothFound && hn > hb, bothFound && hn <= hb};
}

StepDepth nextProfileDepthOnBranch(const Step& step, SubcriticalBranch branch, double hKnown, StepMemory* memory) {
    RootWindow window{};
    bool guessed = false;
    if (memory != nullptr) {
        serveMarch(*memory, step, branch);
        if (const StepDepth* seen = recallStep(*memory, hKnown)) {
            ++memory->recalled;
            return *seen;
        }
        guessed = guessRoot(*memory, hKnown, window);
    }
    const StepTerms t = stepTerms(step, hKnown);
    Sightings s{};
    const auto f = [&t, &s](double h) { return sighted(t, s, h); };
    StepDepth depth{};
    bool settled = false;
    if (guessed) {
        s = sightingsOf(window.low, window.high, fallsFromOf(t, branch));
        depth = stepOnBranch(f, branch, hKnown);
        settled = settledSignsHold(t, s);
    }
    if (!settled) {
        s = sightingsOf(0.0, 0.0, NAN);  // nothing settled: every residual evaluated
        depth = stepOnBranch(f, branch, hKnown);
    }
    if (memory != nullptr) {
        memory->proven += guessed && settled;
        memory->unproven += guessed && !settled;
        const double root = depth.criticalAssumed ? NAN : rootInside(s, depth.h);
        rememberStep(*memory, hKnown, depth, root, guessed ? &window : nullptr);
    }
    return depth;
}

StepDepth nextProfileDepthOnBranchExactly(const Step& step, SubcriticalBranch branch, double hKnown) {
    const StepTerms t = stepTerms(step, hKnown);
    return stepOnBranch([&t](double h) { return residual(t, h); }, branch, hKnown);
}

double downstreamStepResidual(const Step& step, double hKnown, double h) {
    return downstreamResidual(stepTerms(step, hKnown), h);
}

StepDepth nextDownstreamDepth(const Step& step, double hb, double hKnown) {
    const StepTerms t = stepTerms(step, hKnown);
    auto f = [&t](double h) { return downstreamResidual(t, h); };
    if (!(f(hb) > 0.0)) return {hb, true};
    double lo = 0.6 * (hKnown < hb ? hKnown : hb);
    double flo = f(lo);
    for (int i = 0; i < DOWNSTREAM_HALVINGS && !(flo < 0.0) && lo > 0.0; ++i) {
        lo *= 0.5;
        flo = f(lo);
    }
    return {solveDepthBisectionFrom(f, lo, hb, flo), false};
}
