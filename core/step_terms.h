// The pieces of a standard step that the step alone (standard_step.cpp) and
// a march (march.cpp) share: the residual of the energy balance with its
// terms formed once per known section, the value that decides its sign
// cheaply, and the two rules of a step, upstream and downstream.
//
// Symbols and units as in standard_step.h. The distance l is signed: l > 0
// finds the section l upstream of the known one, l < 0 the section |l|
// downstream. The residual is one formula for both directions:
//   f(h) = ((hf + E) - l Iso) - h,   hf = l vm^2 / (kst^2 Rm^e)
// Downstream, l < 0 makes the friction loss and the fall of the bed change
// sign, and that is the balance of a section downstream:
//   E - |l| vm^2 / (kst^2 Rm^e) + |l| Iso - h.
// Negating l negates l vm^2 and l Iso exactly, and x + (-y) is x - y in
// IEEE arithmetic, so the residual downstream is, bit for bit, the one that
// a separate downstream formula forms.
#pragma once

#include <cmath>

#include "core/bisection.h"
#include "core/constants.h"
#include "core/portable_pow.h"
#include "core/quick_pow.h"
#include "core/section.h"
#include "core/standard_step.h"

namespace step_terms {

// Everything of the residual that does not depend on the trial depth. A
// step evaluates the residual some 25 times with the same known section, so
// these terms are formed once per step. Each is the same single operation
// on the same operands as in the full formula, so the residual keeps every
// bit.
struct StepTerms {
    double hKnown, beta, bso, Q, l, kst, Iso;
    double mPlusN;   // m + n
    double bank;     // sqrt(1+n^2) + sqrt(1+m^2)
    double vKsq;     // (Q / A(hKnown))^2
    double invKst2;  // 1 / kst^2, for the quick friction loss only
};

inline StepTerms stepTerms(const Step& step, double hKnown) {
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
inline double residualWith(const StepTerms& t, const TrialTerms& trial, double h, double RmPower) {
    const double hf = trial.T / (RmPower * (t.kst * t.kst));  // friction loss over l
    return ((hf + trial.E) - t.l * t.Iso) - h;
}

inline double residual(const StepTerms& t, double h) {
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
// exact residual's. Every term enters by its magnitude, so the bound holds
// for either sign of l.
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

// The residual formed with the quick power, and how far it may lie from the
// residual that stepResidual forms: the bound of residualForSign's second
// try.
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

// The rule of a step upstream (l > 0), with the residual f, whatever forms
// its sign (see nextProfileDepthOnBranch in standard_step.h).
template <class Residual>
StepDepth upstreamStep(Residual f, StepBranch branch, double hKnown) {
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

// The rule of a step downstream (l < 0) on the supercritical branch below
// hb, with the residual f, whatever forms its sign (see
// nextDownstreamDepth in standard_step.h).
template <class Residual>
StepDepth downstreamStep(Residual f, double hb, double hKnown) {
    if (!(f(hb) > 0.0)) return {hb, true};
    double lo = 0.6 * (hKnown < hb ? hKnown : hb);
    double flo = f(lo);
    // Halved until the residual is negative, or the depth runs out (as for
    // Q = 0, where it never turns negative).
    widenBracket(f, 0.5, [](double x, double fx) { return fx < 0.0 || !(x > 0.0); }, lo, flo);
    return {solveDepthBisectionFrom(f, lo, hb, flo), false};
}

}  // namespace step_terms
