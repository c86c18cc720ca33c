// What a march remembers of its last steps, to make its next step cheaper.
//
// A march steps again and again with one step and one branch, each time from
// the depth the last step returned. Two things follow:
//   - Once the flow is uniform again, the depths cycle through a few values
//     (each lies up to the bisection's tolerance below its root, and the
//     next root depends on where): a step from a depth stepped from before
//     returns what it returned then, the step being a function of its
//     inputs alone.
//   - Elsewhere the root of a step is a smooth function of its known depth,
//     so that the roots of the last steps tell where the next one lies.
// Neither changes a depth: a remembered step is the same step, and a guess
// only decides how many residuals the step evaluates. The memory belongs to
// one march (march.h), which alone fills it.
#pragma once

#include "core/standard_step.h"

constexpr int STEP_MEMORY_SIZE = 4;

// Starts zeroed ({}), with miss < 0 (see startMarch).
struct StepMemory {
    int count;   // steps remembered, up to STEP_MEMORY_SIZE
    int latest;  // the slot of the latest
    double hKnown[STEP_MEMORY_SIZE];  // the depth each step started from [m]
    StepDepth depth[STEP_MEMORY_SIZE];  // what it returned
    double root[STEP_MEMORY_SIZE];  // its root as near as the step saw it [m]; NaN where unknown
    double miss;  // how far the last guess lay from its root [m]; negative after a step without a guess
    // What the steps did, for tests and measurements:
    long recalled;  // answered from memory
    long proven;    // guessed, and the settled signs proven
    long unproven;  // guessed, the proof failed, and the step ran again
};

// What a step from hKnown returned, if remembered (the very bits of
// hKnown); nullptr otherwise.
const StepDepth* recallStep(const StepMemory& memory, double hKnown);

// Where the root of a step from hKnown is expected: `guess`, and no nearer
// to low or high than the last guess missed its root, twice over.
struct RootWindow {
    double guess, low, high;  // [m]
};

// The window from the roots of the last three steps, by the parabola
// through them as a function of the known depth. Answers false where fewer
// than three roots are known, or where two of their known depths coincide.
bool guessRoot(const StepMemory& memory, double hKnown, RootWindow& window);

// Remembers a step from hKnown: what it returned, its root (NaN where it has
// none) and the window it was given, if any (nullptr).
void rememberStep(StepMemory& memory, double hKnown, StepDepth depth, double root, const RootWindow* window);
