#include "calculator/extra_results.h"

#include <cmath>

#include "calculator/solve_unknown.h"
#include "core/constants.h"
#include "core/depth_solvers.h"
#include "core/specific_force.h"

ExtraResults computeExtraResults(const UniformFlowInput& in, const UniformFlowResult& r) {
    const TrapezoidSection s = in.section;
    ExtraResults e{};
    e.B = topWidth(s, in.h);
    e.D = r.A / e.B;
    e.FrD = r.v / std::sqrt(GRAVITY * e.D);
    e.tau = WATER_DENSITY * GRAVITY * r.R * in.Iso;
    // beta 1: the momentum of the mean velocity, as the jump's textbook form.
    const Channel channel{s, r.Q, in.kst, in.Iso};
    e.F = specificForce(channel, 1.0, in.h);

    const bool hgrFound = criticalDepthInBracket(s, r.Q);
    e.hsFound = hgrFound && in.h != r.hgr;
    e.hs = e.hsFound ? sequentDepth(channel, 1.0, in.h, r.hgr) : 0.0;

    // The slope at which the normal depth of Q is hgr: uniform flow at hgr
    // solved for its slope.
    UniformFlowInput critical = in;
    critical.h = r.hgr;
    const Solution slope = hgrFound ? solveForDischarge(critical, UnknownInput::Slope, r.Q) : Solution{SolveOutcome::NoValue, 0.0};
    e.IcFound = slope.outcome == SolveOutcome::Found;
    e.Ic = e.IcFound ? slope.value : 0.0;
    return e;
}
