// Root finding by bisection, shared by the critical-depth, normal-depth and
// standard-step solvers.
#pragma once

// The bisection stops once the bracket is no wider than this [m].
constexpr double BISECTION_TOLERANCE = 1e-7;

// True when the residual values at the two ends of a bracket are nonzero and
// of opposite signs. Written as a comparison of signs rather than as the sign
// of a product, which could underflow to zero for two tiny residuals. A NaN
// is of no sign. The comparisons are combined with bitwise operators: a
// bisection's decisions are coin flips, which a branch predictor cannot
// learn, and this way they cost no branch at all.
inline bool signsDiffer(double a, double b) {
    return ((a < 0.0) & (b > 0.0)) | ((a > 0.0) & (b < 0.0));
}

// solveDepthBisectionFrom(f, L, H, fL): a depth [m] near a sign change of the
// residual f on [L, H], where fL is f(L), already known to the caller.
//
// Contract:
//   - f(H) is never evaluated; every step evaluates f at the midpoint
//     (lo + hi) * 0.5 and keeps the half whose ends differ in sign. The
//     lower end takes over the midpoint, and its residual, whenever the
//     signs do not differ, also when f(lo) is exactly zero.
//   - A midpoint with a residual of exactly 0 is returned at once.
//   - Otherwise the search stops once hi - lo <= BISECTION_TOLERANCE and
//     returns the lower end lo, not the midpoint: a root is approached from
//     below and the result lies less than the tolerance below it. At least
//     one step is made.
//   - The step count is the smallest k with (H - L) 2^-k <= the tolerance:
//     30 steps and 31 residual evaluations on the depth bracket of the
//     critical and normal depth.
//   - A bracket without a sign change is not reported: the lower end climbs
//     at every step and the result lies less than the tolerance below H.
//   - Above about 5e8 m two neighbouring doubles lie more than the tolerance
//     apart, so a bracket there can stop shrinking before it is narrow
//     enough. The search then stops as soon as no double lies between its
//     ends and returns the lower end, instead of looping for ever. Below that
//     magnitude a midpoint always lies strictly inside, and nothing changes.
template <class Residual>
double solveDepthBisectionFrom(Residual f, double L, double H, double fL);

// bisectUntil(f, L, H, fL, narrow): the search of solveDepthBisectionFrom,
// stopping once narrow(lo, hi) holds instead of at a fixed width. Every other
// clause of its contract holds as written there.
template <class Residual, class Narrow>
double bisectUntil(Residual f, double L, double H, double fL, Narrow narrow) {
    double lo = L;
    double hi = H;
    double flo = fL;
    for (;;) {
        const double mid = (lo + hi) * 0.5;
        // Also ends a bracket of NaN or infinite ends (a depth beyond the
        // range of a double, from a march without sign changes).
        if (!((mid > lo) & (mid < hi))) return lo;
        const double fmid = f(mid);
        if (fmid == 0.0) return mid;
        // Both ends are updated by selection rather than by a branch.
        const bool upper = signsDiffer(flo, fmid);
        hi = upper ? mid : hi;
        lo = upper ? lo : mid;
        flo = upper ? flo : fmid;
        if (narrow(lo, hi)) return lo;
    }
}

template <class Residual>
double solveDepthBisectionFrom(Residual f, double L, double H, double fL) {
    return bisectUntil(f, L, H, fL, [](double lo, double hi) { return !(hi - lo > BISECTION_TOLERANCE); });
}

// The most times widenBracket moves an end. 1100 halvings or doublings
// carry any start from 2^-76 to 2^26 beyond the range of a double: to zero
// or to infinity, where a residual that never changes sign runs out.
constexpr int BRACKET_WIDENINGS = 1100;

// widenBracket(f, factor, done, x, fx): moves the end x of a bracket outward
// by factor until done(x, fx) holds, fx being f(x) on entry and kept so.
//
// Contract:
//   - Each move multiplies x by factor and evaluates f there; done is
//     tested before every move, so an end that is done already stays.
//   - At most BRACKET_WIDENINGS moves. Where done never holds, x and fx are
//     the last end tried and its residual, and the answer is false.
//   - Answers done(x, fx) for the end it leaves.
template <class Residual, class Done>
bool widenBracket(Residual f, double factor, Done done, double& x, double& fx) {
    for (int i = 0; i < BRACKET_WIDENINGS && !done(x, fx); ++i) {
        x *= factor;
        fx = f(x);
    }
    return done(x, fx);
}

// solveRelativeBisection(f, L, H) and solveRelativeBisectionFrom(f, L, H, fL):
// the search of solveDepthBisection for a
// value of any size above 0, f(L) evaluated first: it stops once
// hi - lo <= BISECTION_TOLERANCE min(1, hi), so that a value of 1 and more
// is found to BISECTION_TOLERANCE, with the same steps as solveDepthBisection,
// and a smaller one to BISECTION_TOLERANCE of itself. For L = 0 the search
// halves the bracket down to the value's own size first: some 1075 steps at
// most, for a value near the smallest double.
template <class Residual>
double solveRelativeBisectionFrom(Residual f, double L, double H, double fL) {
    return bisectUntil(f, L, H, fL, [](double lo, double hi) {
        const double scale = hi < 1.0 ? hi : 1.0;
        return !(hi - lo > BISECTION_TOLERANCE * scale);
    });
}

template <class Residual>
double solveRelativeBisection(Residual f, double L, double H) {
    return solveRelativeBisectionFrom(f, L, H, f(L));
}

// solveDepthBisection(f, L, H): the same search, evaluating f(L) once first.
template <class Residual>
double solveDepthBisection(Residual f, double L, double H) {
    return solveDepthBisectionFrom(f, L, H, f(L));
}
