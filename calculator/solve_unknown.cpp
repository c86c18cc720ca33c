#include "calculator/solve_unknown.h"

#include "checks/channel_checks.h"
#include "core/bisection.h"

namespace {

struct Range {
    double lo, hi;        // the field's range
    bool loAccepted;      // whether lo itself passes the field's check
};

Range rangeOf(UnknownInput x) {
    switch (x) {
        case UnknownInput::Depth: return {0.0, DEPTH_MAX, false};  // up to the largest depth accepted
        case UnknownInput::BedWidth: return {0.0, BED_WIDTH_MAX, false};
        case UnknownInput::RightBank:
        case UnknownInput::LeftBank:
        case UnknownInput::BothBanks: return {0.0, BANK_SLOPE_MAX, true};
        case UnknownInput::Roughness: return {0.0, KST_MAX, false};
        case UnknownInput::Slope: return {0.0, ISO_MAX, false};
    }
    return {0.0, 0.0, false};
}

// The discharge of `in` with the unknown at x.
double dischargeAt(const UniformFlowInput& in, UnknownInput x, double value) {
    const UniformFlowInput with = withUnknown(in, x, value);
    return uniformDischarge(with, with.h);
}

// The root of Q(x) - Q on [lo, hi], Q(lo) <= Q <= Q(hi), from below. A
// root at lo itself is lo: the bisection would take a residual of 0 there
// for one of the sign above the root and climb away from it.
Solution search(const UniformFlowInput& in, UnknownInput x, double Q, double lo, double hi) {
    auto f = [&](double value) { return dischargeAt(in, x, value) - Q; };
    const double atLo = f(lo);
    if (atLo == 0.0) return {SolveOutcome::Found, lo};
    return {SolveOutcome::Found, solveRelativeBisectionFrom(f, lo, hi, atLo)};
}

// The slope: the Strickler velocity below STEEP_SLOPE_LIMIT, the steep-slope
// formula from it on, each growing with the slope.
Solution solveSlope(const UniformFlowInput& in, double Q) {
    UniformFlowInput atLimit = in;
    atLimit.Iso = STEEP_SLOPE_LIMIT;
    const double mildEnd = mildSlopeDischarge(atLimit, in.h);  // just below the limit
    const double steepStart = uniformDischarge(atLimit, in.h);
    const double steepEnd = dischargeAt(in, UnknownInput::Slope, ISO_MAX);
    if (Q < mildEnd) return search(in, UnknownInput::Slope, Q, 0.0, STEEP_SLOPE_LIMIT);
    // No mild slope carries Q: the steep side does, or Q lies above both
    // sides, or in the jump between them.
    if (Q >= steepStart && Q <= steepEnd) return search(in, UnknownInput::Slope, Q, STEEP_SLOPE_LIMIT, ISO_MAX);
    if (Q > steepEnd) return {SolveOutcome::AboveRange, 0.0};
    return {SolveOutcome::NoValue, 0.0};
}

}  // namespace

UniformFlowInput withUnknown(const UniformFlowInput& in, UnknownInput x, double value) {
    UniformFlowInput with = in;
    switch (x) {
        case UnknownInput::Depth: with.h = value; break;
        case UnknownInput::BedWidth: with.section.bso = value; break;
        case UnknownInput::RightBank: with.section.m = value; break;
        case UnknownInput::LeftBank: with.section.n = value; break;
        case UnknownInput::BothBanks: with.section.m = with.section.n = value; break;
        case UnknownInput::Roughness: with.kst = value; break;
        case UnknownInput::Slope: with.Iso = value; break;
    }
    return with;
}

Solution solveForDischarge(const UniformFlowInput& in, UnknownInput x, double Q) {
    if (x == UnknownInput::Slope) return solveSlope(in, Q);
    const Range range = rangeOf(x);
    const double atLo = dischargeAt(in, x, range.lo);
    // Every discharge grows with its unknown: beyond the discharges at the
    // range's ends no value of the range carries Q.
    if (!(Q <= dischargeAt(in, x, range.hi))) return {SolveOutcome::AboveRange, 0.0};
    if (range.loAccepted ? !(Q >= atLo) : !(Q > atLo)) return {SolveOutcome::BelowRange, 0.0};
    return search(in, x, Q, range.lo, range.hi);
}
