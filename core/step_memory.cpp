#include "core/step_memory.h"

#include <cmath>
#include <cstdint>

#include "core/bits.h"

namespace {

bool sameBits(double a, double b) {
    return bitCast<std::uint64_t>(a) == bitCast<std::uint64_t>(b);
}

// The slot `back` steps before the latest.
int slotBefore(const StepMemory& memory, int back) {
    return (memory.latest - back + STEP_MEMORY_SIZE) % STEP_MEMORY_SIZE;
}

}  // namespace

const StepDepth* recallStep(const StepMemory& memory, double hKnown) {
    for (int i = 0; i < memory.count; ++i) {
        if (sameBits(memory.hKnown[i], hKnown)) return &memory.depth[i];
    }
    return nullptr;
}

bool guessRoot(const StepMemory& memory, double hKnown, RootWindow& window) {
    if (memory.count < 3) return false;
    const int i2 = slotBefore(memory, 0), i1 = slotBefore(memory, 1), i0 = slotBefore(memory, 2);
    const double x0 = memory.hKnown[i0], x1 = memory.hKnown[i1], x2 = memory.hKnown[i2];
    const double y0 = memory.root[i0], y1 = memory.root[i1], y2 = memory.root[i2];
    // Newton's form of the parabola through (x0, y0), (x1, y1), (x2, y2).
    const double d01 = (y1 - y0) / (x1 - x0);
    const double d12 = (y2 - y1) / (x2 - x1);
    const double d012 = (d12 - d01) / (x2 - x0);
    const double curve = (hKnown - x2) * (hKnown - x1) * d012;  // what the parabola adds to the line
    const double guess = y2 + (hKnown - x2) * d12 + curve;
    // Room for twice the last miss, or for twice the parabola's own turn
    // where the last step had no guess; and for the roundings of the roots.
    const double room = (memory.miss >= 0.0 ? 2.0 * memory.miss : 2.0 * std::fabs(curve)) + 1e-10 * std::fabs(hKnown);
    window = {guess, guess - room, guess + room};
    return std::isfinite(window.low) && std::isfinite(window.high);
}

void rememberStep(StepMemory& memory, double hKnown, StepDepth depth, double root, const RootWindow* window) {
    const int slot = memory.count == 0 ? 0 : (memory.latest + 1) % STEP_MEMORY_SIZE;
    memory.hKnown[slot] = hKnown;
    memory.depth[slot] = depth;
    memory.root[slot] = root;
    memory.latest = slot;
    if (memory.count < STEP_MEMORY_SIZE) ++memory.count;
    memory.miss = window != nullptr && std::isfinite(root) ? std::fabs(root - window->guess) : -1.0;
}
