// Standard-step energy balance between two cross-sections a distance l apart.
//
// Symbols and units as in section.h, and:
//   hKnown  depth at the known section                       [m]
//   h       trial depth at the section sought                [m]
//   beta    energy coefficient on the velocity heads         [-]
//   l       signed distance to the section sought: > 0
//           upstream, < 0 downstream                         [m]
//   hb      critical depth of the energy balance, where
//           beta Q^2 B = g A^3: the critical depth of
//           sqrt(beta) Q                                     [m]
//
// A march upstream (subcritical flow, controlled from downstream) finds the
// section l upstream of the known one; a march downstream (supercritical
// flow, controlled from upstream) the section |l| downstream: one step, its
// distance signed.
#pragma once

#include "core/channel.h"

// One step of a march: the channel, the energy coefficient and the signed
// distance to the section sought.
struct Step {
    Channel channel;
    double beta;  // [-]
    double l;     // [m]; > 0: the section l upstream, < 0: the section |l| downstream
};

// Energy-balance residual of the section sought [m]:
//   hKnown + beta (vK^2 - vT^2)/(2g) + l vm^2 / (kst^2 Rm^1.33333333333333) - l Iso - h
// with vK = Q/A(hKnown), vT = Q/A(h), vm = Q/((AK + AT)/2) and the mean
// hydraulic radius Rm = (AK + AT)/(UK + UT). Zero where the energy head at h,
// measured from the bed of the known section, equals the energy head at the
// known section plus the friction loss over l (l > 0, upstream); for l < 0
// where the energy head at the known section, measured from the bed of the
// section sought, less the friction loss over |l| equals the energy head at
// h. Downstream, below hb, it rises with h (the velocity head and the loss
// fall), from minus infinity at a depth of 0.
double stepResidual(const Step& step, double hKnown, double h);

// A value that a bisection may use in place of stepResidual: of the same
// sign, and zero only where the residual is zero. Formed with a quick power
// wherever that leaves no doubt about the sign; near a root it is the
// residual itself.
double stepResidualForSign(const Step& step, double hKnown, double h);

// Depth [m] at the section l upstream (l > 0) of a section of depth hKnown:
// the root of stepResidual found by bisection on [0.6 hKnown, 3 hKnown],
// returned as the lower end of the last bracket (see bisection.h). The
// bracket can hold two sign changes, a shallow and a deep one; the lower end
// keeps the sign of the residual at 0.6 hKnown. Without a sign change the
// result lies just below 3 hKnown. Takes 22 steps for hKnown = 0.1 m, 25 for
// 1 m, 32 for 100 m. The one entry for a single step by its inputs; a march
// steps through march.h.
double nextProfileDepth(double hKnown, double beta, double bso, double m, double n, double Q, double l,
                        double kst, double Iso);

// The critical depth of the energy balance and where the normal depth lies
// against it.
//
// With beta > 0 the energy balance has its own critical depth hb. The flow
// is subcritical above hb and supercritical below it; on a mild channel
// (normal depth above hb) uniform flow is subcritical, on a steep one
// (normal depth at or below hb) supercritical.
struct FlowBranch {
    double hb;     // critical depth of the energy balance [m]; 0 for beta = 0
    bool hbFound;  // beta > 0 and hb lies inside the depth bracket
    bool mild;     // hb and hn found in the depth bracket, and hn > hb
    bool steep;    // hb and hn found in the depth bracket, and hn <= hb
};

// The branch of a channel with normal depth hn (from normalDepth).
FlowBranch flowBranch(const Channel& channel, double beta, double hn);

// The branch a step keeps to.
//
// Upstream (l > 0) the flow is subcritical, above hb. Upstream of a control
// profile at or above hb the residual of the step can have two roots, a
// shallow, supercritical one and the subcritical one the profile follows.
// The bracket [0.6 hKnown, 3 hKnown] then holds no sign change whenever
// 0.6 hKnown lies below the shallow root, and the plain bisection climbs to
// the top of the bracket. Above hb the residual falls monotonically, so
// [hb, 3 hKnown] holds the subcritical root alone. A step keeps to that
// branch where `kept`; otherwise it is nextProfileDepth's.
//
// Downstream (l < 0) the flow is supercritical, below hb, and every step
// keeps to that branch: it needs beta > 0 and hb > 0.
struct StepBranch {
    bool kept;
    double hb;  // [m]
};

struct StepDepth {
    double h;              // depth at the section sought [m]
    bool criticalAssumed;  // no balance existed on the branch: h is hb
};

// One step on its branch, in the direction of the sign of l.
//
// Upstream (l > 0), nextProfileDepth kept on the subcritical branch:
//   1. f(0.6 hKnown) is evaluated as in nextProfileDepth. If the branch is
//      kept, hKnown >= hb and f(0.6 hKnown) <= 0, f(3 hKnown) is evaluated
//      too.
//   2. If also f(3 hKnown) < 0, the bracket holds no sign change: f(hb) is
//      evaluated. If f(hb) <= 0 the energy cannot be balanced on the
//      subcritical branch and the depth is hb, marked criticalAssumed.
//      Otherwise the same bisection runs on [hb, 3 hKnown], from f(hb).
//   3. In every other case the result is nextProfileDepth's to the last bit.
//
// Downstream (l < 0), on the supercritical branch below hb:
//   1. If f(hb) <= 0, no supercritical depth balances the energy: the depth
//      is hb, marked criticalAssumed.
//   2. Otherwise the lower end is 0.6 min(hKnown, hb), halved until f is
//      negative there (widenBracket of bisection.h; a residual that never
//      turns negative, as for Q = 0, leaves the lower end at the smallest
//      depth tried, or at 0), and the bisection of bisection.h runs on
//      [lower end, hb]: the result lies less than 1e-7 m below the
//      supercritical root.
//
// Every sign is taken from stepResidualForSign, so the depth is the one that
// stepResidual itself gives (stepOnBranchExactly).
StepDepth stepOnBranch(const Step& step, StepBranch branch, double hKnown);

// The same rules carried out with stepResidual itself for every sign:
// slower, and the reference that every step must match to the last bit.
StepDepth stepOnBranchExactly(const Step& step, StepBranch branch, double hKnown);
