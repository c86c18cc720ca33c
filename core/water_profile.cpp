#include "core/water_profile.h"

#include <cmath>

#include "core/march.h"
#include "core/specific_force.h"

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
void findLength(const ControlledChannel& c, double hn, const FlowBranch& b, const double* depth, int count,
                WaterProfile& p) {
    p.kind = LengthKind::None;
    p.length = 0;
    p.jump = {false, false, 0, 0.0, 0.0};
    if (hn > depth[0]) {
        p.kind = LengthKind::Drawdown;
        p.length = runOutsideBand(depth, count, hn, false);
    } else if (hn < depth[0]) {
        p.kind = LengthKind::Backwater;
        if (steepBackwater(b, c.hu)) {
            const int j = jumpStation(c.channel, c.beta, hn, depth, count);
            p.jump = jumpAt(c.channel, c.beta, b.hb, j, count, hn);
            p.length = p.jump.station;
        } else {
            p.length = runOutsideBand(depth, count, hn, true);
        }
    }
}

// The length downstream: of M3 to the jump to the subcritical normal flow,
// of S2 and S3 to the band.
void findDownstreamLength(const ControlledChannel& c, double hn, const FlowBranch& b, const double* depth, int count,
                          WaterProfile& p) {
    if (b.mild) {
        const int j = jumpStation(c.channel, c.beta, hn, depth, count);
        const double h1 = j > 0 && j < count ? depth[j - 1] : depth[0];
        p.jump = jumpAt(c.channel, c.beta, b.hb, j, count, h1);
        p.downstreamLength = p.jump.station;
    } else {
        p.downstreamLength = runOutsideBand(depth, count, hn, c.hu > hn);
    }
}

// Where a summary's march stops at the jump to the normal flow: the first
// station whose specific force does not exceed that of the normal flow, as
// jumpStation finds it.
struct AtJump {
    const ControlledChannel& c;
    double Fn;
    AtJump(const ControlledChannel& channel, double hn) : c(channel), Fn(specificForce(c.channel, c.beta, hn)) {}
    bool operator()(double h) const { return specificForce(c.channel, c.beta, h) <= Fn; }
};

}  // namespace

bool steepBackwater(const FlowBranch& branch, double hu) {
    return branch.steep && criticalSide(hu, branch.hb) == CriticalSide::Above;
}

void computeWaterProfile(const ControlledChannel& c, double hn, const FlowBranch& b, ProfileMarches& marches,
                         WaterProfile& p, MarchExtent extent) {
    classify(c, hn, b, p);
    p.upstreamBranch = {b.mild || steepBackwater(b, c.hu), b.hb};
    p.upstreamRest = {NAN, NAN};
    const Step up{c.channel, c.beta, 1.0};
    March upstream = startMarch(up, p.upstreamBranch);
    double* depth = marches.upstream.depth;
    if (extent == MarchExtent::Full) {
        p.firstAssumedStation = marchSections(upstream, c.hu, MARCH_STATIONS, depth);
        p.upstreamStations = MARCH_STATIONS;
    } else if (steepBackwater(b, c.hu)) {
        p.firstAssumedStation =
            marchSectionsUntil(upstream, c.hu, MARCH_STATIONS, depth, AtJump(c, hn), p.upstreamStations);
    } else {
        // To the first station inside the band (runOutsideBand), and for
        // subcritical flow only where the rest provably stays near hn.
        const bool above = hn < c.hu;
        DepthBounds rest{};
        const bool bounded = p.direction == MarchDirection::Downstream || normalFlowBounds(up, p.upstreamBranch, hn, rest);
        const auto inBand = [&](double h) {
            const bool inside = above ? !(h > BACKWATER_BAND * hn) : !(h < DRAWDOWN_BAND * hn);
            return bounded && inside && (p.direction == MarchDirection::Downstream || (h >= rest.low && h <= rest.high));
        };
        p.firstAssumedStation = marchSectionsUntil(upstream, c.hu, MARCH_STATIONS, depth, inBand, p.upstreamStations);
        if (p.direction == MarchDirection::Upstream && p.upstreamStations < MARCH_STATIONS) p.upstreamRest = rest;
    }
    findLength(c, hn, b, depth, p.upstreamStations, p);

    p.downstreamLength = 0;
    p.downstreamAssumed = false;
    p.downstreamStations = 0;
    if (p.direction == MarchDirection::Downstream) {
        March downstream = startMarch({c.channel, c.beta, -1.0}, {true, b.hb});
        double* below = marches.downstream.depth;
        int firstAssumed = NONE_ASSUMED;
        if (extent == MarchExtent::Summary && b.mild) {
            firstAssumed = marchSectionsUntil(downstream, c.hu, MARCH_STATIONS, below, AtJump(c, hn), p.downstreamStations);
        } else {
            firstAssumed = marchSections(downstream, c.hu, MARCH_STATIONS, below);
            p.downstreamStations = MARCH_STATIONS;
        }
        p.downstreamAssumed = firstAssumed != NONE_ASSUMED;
        findDownstreamLength(c, hn, b, below, p.downstreamStations, p);
    }
}
