// A march of standard steps along a prismatic channel: one step, one branch
// and the memory of the last steps, stepping from section to section by a
// signed distance. Symbols and units as in standard_step.h.
//
// A march upstream (l > 0) follows subcritical flow from a control below
// it, a march downstream (l < 0) supercritical flow from a control above it;
// both take the rules of stepOnBranch (standard_step.h), and every depth is
// the one stepOnBranchExactly gives, to the last bit. The memory only makes
// a step cheaper:
//   - a step from a depth the march stepped from before (as in uniform
//     flow, where the depths cycle) returns what it returned then;
//   - upstream, any other step guesses where its root lies from the roots
//     of the last three steps, takes the signs of the residual on either
//     side of the guess as settled, and then proves them from two residuals
//     (march.cpp); where the proof fails it runs again without a guess.
//     A good guess spares some twenty residuals.
#pragma once

#include "core/standard_step.h"
#include "core/step_memory.h"

struct March {
    Step step;          // its sign of l gives the direction
    StepBranch branch;  // the branch every step keeps to
    StepMemory memory;  // filled by the steps alone
};

// A march of `step` on `branch` that remembers nothing yet.
March startMarch(const Step& step, StepBranch branch);

// The next section's depth from a section of depth hKnown: stepOnBranch's
// depth, to the last bit.
StepDepth marchStep(March& march, double hKnown);

// No step took hb.
constexpr int NONE_ASSUMED = -1;

// Marches `count` sections from depth h: depth[i] is the depth i steps from
// the first (depth[0] = h), and the depth after the last is computed and
// dropped. Answers the index of the first depth that a step took as hb
// (count for the dropped one), or NONE_ASSUMED.
int marchSections(March& march, double h, int count, double* depth);

// marchSections, stopping at the first section i for which done(depth[i])
// holds, once the step from it has been made (so that the answer covers it
// as it covers every step before). `marched` is the number of sections
// filled: i + 1, or count where done never held.
//
// A step that returns its own known depth (a march held at hb, say) is a
// fixed point: the step being a function of its known depth, every later
// step returns the same depth and the same mark, and done (a function of
// the depth alone) never holds. The rest of `depth` is then filled with it,
// as marchSections would fill it, without stepping.
template <class Done>
int marchSectionsUntil(March& march, double h, int count, double* depth, Done done, int& marched) {
    int firstAssumed = NONE_ASSUMED;
    marched = count;
    for (int i = 0; i < count; ++i) {
        depth[i] = h;
        const StepDepth next = marchStep(march, h);
        if (next.criticalAssumed && firstAssumed == NONE_ASSUMED) firstAssumed = i + 1;
        if (done(h)) {
            marched = i + 1;
            break;
        }
        if (next.h == h) {
            for (int j = i + 1; j < count; ++j) depth[j] = h;
            break;
        }
        h = next.h;
    }
    return firstAssumed;
}

// The depth from which a step upstream from hKnown settles signs: the
// residual falls strictly from there to 3 hKnown (march.cpp gives the
// reasons). NaN where nothing is settled: downstream, and on an energy
// balance with velocity heads whose subcritical branch is not kept.
double settlesSignsFrom(const Step& step, StepBranch branch, double hKnown);
