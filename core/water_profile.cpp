#include "core/water_profile.h"

#include "core/march.h"

namespace {

// The type of the profile and the direction of its march.
void classify(const ControlledChannel& c, double hn, const FlowBranch& b, WaterProfile& p) {
    if (b.mild || b.steep) {
        p.type = profileType(hn, b.hb, c.hu);
    } else {
        p.type = c.hu > hn ? ProfileType::M1 : c.hu < hn ? ProfileType::M2 : ProfileType::None;
    }
    const CriticalSide side = criticalSide(c.hu, b.hb);
    const bool supercritical =
        (b.mild && side == CriticalSide::Below) || (b.steep && side != CriticalSide::Above && c.hu != hn);
    p.direction = supercritical ? MarchDirection::Downstream : MarchDirection::Upstream;
}

// The length from the march upstream. For S1 it ends at the jump to the
// supercritical normal flow upstream, the last station before it;
// elsewhere at the 1 % band.
void findLength(const ControlledChannel& c, double hn, const FlowBranch& b, const double* depth, WaterProfile& p) {
    p.kind = LengthKind::None;
    p.length = 0;
    p.jump = {false, false, 0, 0.0, 0.0};
    if (hn > depth[0]) {
        p.kind = LengthKind::Drawdown;
        p.length = runOutsideBand(depth, MARCH_STATIONS, hn, false);
    } else if (hn < depth[0]) {
        p.kind = LengthKind::Backwater;
        if (steepBackwater(b, c.hu)) {
            const int j = jumpStation(c.channel, c.beta, hn, depth, MARCH_STATIONS);
            p.jump = jumpAt(c.channel, c.beta, b.hb, j, MARCH_STATIONS, hn);
            p.length = p.jump.station;
        } else {
            p.length = runOutsideBand(depth, MARCH_STATIONS, hn, true);
        }
    }
}

// The length downstream: of M3 to the jump to the subcritical normal flow,
// of S2 and S3 to the band.
void findDownstreamLength(const ControlledChannel& c, double hn, const FlowBranch& b, const double* depth,
                          WaterProfile& p) {
    if (b.mild) {
        const int j = jumpStation(c.channel, c.beta, hn, depth, MARCH_STATIONS);
        const double h1 = j > 0 && j < MARCH_STATIONS ? depth[j - 1] : depth[0];
        p.jump = jumpAt(c.channel, c.beta, b.hb, j, MARCH_STATIONS, h1);
        p.downstreamLength = p.jump.station;
    } else {
        p.downstreamLength = runOutsideBand(depth, MARCH_STATIONS, hn, c.hu > hn);
    }
}

}  // namespace

bool steepBackwater(const FlowBranch& branch, double hu) {
    return branch.steep && criticalSide(hu, branch.hb) == CriticalSide::Above;
}

void computeWaterProfile(const ControlledChannel& c, double hn, const FlowBranch& b, ProfileMarches& marches,
                         WaterProfile& p) {
    classify(c, hn, b, p);
    p.upstreamBranch = {b.mild || steepBackwater(b, c.hu), b.hb};
    March upstream = startMarch({c.channel, c.beta, 1.0}, p.upstreamBranch);
    p.firstAssumedStation = marchSections(upstream, c.hu, MARCH_STATIONS, marches.upstream.depth);
    findLength(c, hn, b, marches.upstream.depth, p);

    p.downstreamLength = 0;
    p.downstreamAssumed = false;
    if (p.direction == MarchDirection::Downstream) {
        March downstream = startMarch({c.channel, c.beta, -1.0}, {true, b.hb});
        p.downstreamAssumed = marchSections(downstream, c.hu, MARCH_STATIONS, marches.downstream.depth) != NONE_ASSUMED;
        findDownstreamLength(c, hn, b, marches.downstream.depth, p);
    }
}
