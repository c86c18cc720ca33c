// Bounds that a march upstream keeps once it has come near normal depth.
//
// On a mild channel an M1 or M2 profile approaches the normal depth hn
// upstream and, with 1 m steps, stays near it for the rest of the march.
// What is left to know of those stations is only that they stay there and
// that none of their steps finds the energy unbalanced and takes hb. This
// proves both at once, without marching them, for the whole interval
// [low, high] = [0.985 hn, 1.02 hn] around hn:
//
//   For every depth hKnown in [low, high] the step upstream (stepOnBranch,
//   l > 0, on its branch) returns a depth in [low, high] and never hb.
//
// So a march that reaches a depth in the interval stays inside it at every
// later station, whatever the bits of its depths, and none of its later
// steps takes hb. The reasons, in exact arithmetic on the stored inputs
// (f_K the residual of a step from hKnown = K, Es(h) = h + beta Q^2 /
// (2 g A^2) the specific energy, hc the critical depth where beta Q^2 B =
// g A^3, Sf(h) = Q^2 / (kst^2 A^2 R^e) the friction slope of uniform flow
// at depth h, e the friction exponent, tol the bisection's tolerance):
//   1. f_K(h) = Es(K) - Es(h) + hf(K, h) - l Iso rises with K for K and h
//      in [low, high]: its derivative is 1 - beta Q^2 B(K) / (g A(K)^3)
//      (at least its value at low) plus that of the loss, which is no less
//      than -(2 + e) hf B(K) / (A(K) + A(h)) >= -(2 + e) l Sf(low) B(high) /
//      (2 A(low)) (the mean radius rises with K there, and lies between the
//      radii of its two sections). Asked to stay positive; so also hc < low.
//   2. f_K falls strictly in h from max(hc, 0.42 K) on (march.cpp). So on
//      [max(hc, 0.42 K), low + 2 tol] f_K is at least f_K(low + 2 tol) >= f_low(low + 2 tol) >= l (Sf(low + 2 tol) -
//      Iso) - 2 tol, and on [high, 3 K] at most f_high(high) = l (Sf(high)
//      - Iso).
//   3. Below max(hc, 0.42 K), where f_K need not fall, a step looks at
//      few depths (0.6 low > 0.42 high, so no step looks below 0.42 K).
//      Off the kept branch it starts from 0.6 K: on [0.6 K,
//      hc] Es falls and is convex, so Es(h) is at most the larger of
//      Es(0.6 low) and Es(0.6 high), while Es(K) >= Es(low) and hf > 0:
//      f_K(h) >= Es(low) - max(Es(0.6 low), Es(0.6 high)) - l Iso. On the
//      kept branch hc is asked to lie below 0.88 low; a step whose residual
//      is positive at 0.6 K bisects from there and looks at 1.8 K and
//      1.2 K (above high) and then at 0.9 K, where f_K falls, before
//      anything else; one whose residual is not positive there looks at hb
//      and bisects from hb, and on [hb, 0.88 low] f_K(h) >= Es(low) -
//      max(Es(hb), Es(0.88 low)) - l Iso by the same convexity.
//   4. The bounds of 2 and 3 are asked to exceed, by their sign, twice a
//      bound of the rounding of the computed residual anywhere there (2^-40
//      of its terms, 64 times the budget of march.cpp, with the loss
//      bounded by l Sf at the lowest depth looked at, 0.6 low or hb, and
//      the velocity heads by those there). Then the computed residual is
//      positive wherever the step looks below low + 2 tol and negative
//      wherever it looks above high: the step takes hb never, and its
//      bisection keeps a lower end of positive residual and an upper end of
//      negative residual, so the upper end stays above low + 2 tol and the
//      lower end below high; it stops within tol of the upper end, above
//      low.
// Where any of this cannot be shown (hn so near hc that a step from low
// could fall to the supercritical side, a slope so small that the friction slope within the interval differs from Iso by
// less than the tolerance, depths beyond 1e6 m), nothing is claimed.
#pragma once

#include "core/standard_step.h"

struct DepthBounds {
    double low, high;  // [m]
};

// The interval around hn (normal depth of step.channel) that every step of
// `step` upstream on `branch` keeps to; false where that cannot be shown
// (then `bounds` means nothing). A kept branch's hb must be the critical
// depth as flowBranch finds it.
bool normalFlowBounds(const Step& step, StepBranch branch, double hn, DepthBounds& bounds);
