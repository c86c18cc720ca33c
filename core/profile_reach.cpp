/*
 * Scans a march's depths from station 0: runOutsideBand finds how long the profile stays outside
 * the normal-depth band, jumpStation finds where its specific force falls to the other flow's, and
 * jumpAt turns that index into a Jump.
 */
#include "core/profile_reach.h"

#include "core/specific_force.h"

std::int32_t runOutsideBand(const double* depth, int count, double hn, bool above) {
    std::int32_t length = 0;
    for (int j = 0; j < count && (above ? depth[j] > BACKWATER_BAND * hn : depth[j] < DRAWDOWN_BAND * hn); ++j) {
        // Updated only while the depth is still outside the band, so a run ending before station j
        // answers j - 1, and an inside depth[0] answers 0.
        length = j;
    }
    return length;
}

int jumpStation(const Channel& channel, double beta, double hOther, const double* depth, int count) {
    const double Fother = specificForce(channel, beta, hOther);
    int j = 0;
    while (j < count && !(specificForce(channel, beta, depth[j]) <= Fother)) ++j;
    return j;
}

Jump jumpAt(const Channel& channel, double beta, double hb, int j, int count, double h1) {
    if (j >= count) return {false, false, count - 1, 0.0, 0.0};
    return {true, j == 0, j > 0 ? j - 1 : 0, h1, sequentDepth(channel, beta, h1, hb)};
}
