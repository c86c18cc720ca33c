/*
 * Gives each step of step_terms.h an entry that takes a Step: the residual, a plain single step,
 * the branch of a channel, and a step kept to its branch. The residual's sign in that step comes
 * either from the quick value or from the exact one.
 */
#include "core/standard_step.h"

#include <cmath>

#include "core/depth_solvers.h"
#include "core/step_terms.h"

using namespace step_terms;

namespace {

template <class Residual>
StepDepth stepBy(Residual f, StepBranch branch, double l, double hKnown) {
    // Only a negative l marches downstream, using hb alone. Both l = 0 and l > 0 take the upstream
    // rule.
    return l < 0.0 ? downstreamStep(f, branch.hb, hKnown) : upstreamStep(f, branch, hKnown);
}

}  // namespace

double stepResidual(const Step& step, double hKnown, double h) {
    return residual(stepTerms(step, hKnown), h);
}

double stepResidualForSign(const Step& step, double hKnown, double h) {
    return residualForSign(stepTerms(step, hKnown), h);
}

double nextProfileDepth(double hKnown, double beta, double bso, double m, double n, double Q, double l,
                        double kst, double Iso) {
    // The plain rule, whatever the sign of l: the bracket [0.6 hKnown, 3 hKnown].
    const StepTerms t = stepTerms({{{bso, m, n}, Q, kst, Iso}, beta, l}, hKnown);
    // The branch {false, 0.0} is never kept, so upstreamStep always bisects from 0.6 hKnown. Its
    // criticalAssumed is always false here and is dropped.
    return upstreamStep([&t](double h) { return residualForSign(t, h); }, {false, 0.0}, hKnown).h;
}

FlowBranch flowBranch(const Channel& channel, double beta, double hn) {
    if (!(beta > 0.0)) return {0.0, false, false, false};
    // For example, beta = 1.21 and Q = 10 give Qb = 1.1 · 10 = 11.
    const double Qb = std::sqrt(beta) * channel.Q;  // beta Q^2 B = g A^3 is the critical flow of sqrt(beta) Q
    const TrapezoidSection& s = channel.section;
    const double hb = criticalDepth(s.bso, s.m, s.n, Qb);
    const bool hbFound = criticalDepthInBracket(s, Qb);
    const bool bothFound = hbFound && normalDepthInBracket(channel);
    // mild and steep are never both true. Both are false when hb or hn lies outside the bracket,
    // or when hn is NaN.
    return {hb, hbFound, bothFound && hn > hb, bothFound && hn <= hb};
}

StepDepth stepOnBranch(const Step& step, StepBranch branch, double hKnown) {
    const StepTerms t = stepTerms(step, hKnown);
    return stepBy([&t](double h) { return residualForSign(t, h); }, branch, step.l, hKnown);
}

StepDepth stepOnBranchExactly(const Step& step, StepBranch branch, double hKnown) {
    const StepTerms t = stepTerms(step, hKnown);
    return stepBy([&t](double h) { return residual(t, h); }, branch, step.l, hKnown);
}
