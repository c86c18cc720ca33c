#include "backwater/backwater.h"

#include "core/depth_solvers.h"
#include "core/march.h"
#include "core/section.h"

namespace {

Channel channelOf(const BackwaterInput& in) {
    return {in.section, in.Q, in.kst, in.Iso};
}

// Normal state: hn with its area, perimeter, radius, velocity and energy head.
void computeNormalState(const BackwaterInput& in, BackwaterResult& r) {
    const TrapezoidSection s = in.section;
    r.hn = normalDepth(in.Q, in.kst, s.bso, s.m, s.n, in.Iso);
    r.An = wettedArea(s, r.hn);
    r.Un = wettedPerimeter(s, r.hn);
    r.Rn = hydraulicRadius(s, r.hn);
    r.vn = in.Q / r.An;
    r.hEn = energyHead(r.hn, r.vn);
    r.hnFound = normalDepthInBracket(channelOf(in));
}

// Critical state; the Froude number of normal flow refers to hgr.
void computeCriticalState(const BackwaterInput& in, BackwaterResult& r) {
    const CriticalState critical = criticalState(in.section, in.Q, r.vn);
    r.hgr = critical.hgr;
    r.hemin = critical.hEm;
    r.Fr = critical.Fr;
    r.hgrFound = criticalDepthInBracket(in.section, in.Q);
}

// The profile table: Pa profiles at spacing l upstream on the branch of the
// 1 m march upstream, whatever l and Pa are.
void marchProfileTable(const BackwaterInput& in, StepBranch branch, BackwaterResult& r) {
    ProfileTable& t = r.profiles;
    t.count = in.Pa > 0 ? in.Pa : 0;
    March march = startMarch({channelOf(in), in.beta, in.l}, branch);
    r.firstAssumedRow = marchSections(march, in.hu, t.count, t.hp);
    for (int i = 0; i < t.count; ++i) t.wsp[i] = waterLevel(in, i * in.l, t.hp[i]);
}

// S1: upstream of the jump the flow is uniform and supercritical, so every
// profile row beyond the length shows the normal depth.
void showNormalFlowBeyondJump(const BackwaterInput& in, BackwaterResult& r) {
    ProfileTable& t = r.profiles;
    for (int i = 1; i < t.count; ++i) {
        if (i * in.l > r.length) {
            t.hp[i] = r.hn;
            t.wsp[i] = waterLevel(in, i * in.l, r.hn);
        }
    }
}

}  // namespace

double bedLevel(const BackwaterInput& in, double x) {
    return (in.wsp - in.hu) + x * in.Iso;
}

double waterLevel(const BackwaterInput& in, double x, double h) {
    return bedLevel(in, x) + h;
}

void computeBackwater(const BackwaterInput& in, BackwaterMarches& marches, BackwaterResult& r, MarchExtent extent) {
    computeNormalState(in, r);
    computeCriticalState(in, r);
    r.branch = flowBranch(channelOf(in), in.beta, r.hn);

    WaterProfile p{};
    computeWaterProfile({channelOf(in), in.beta, in.hu}, r.hn, r.branch, marches, p, extent);
    r.profile = p.type;
    r.direction = p.direction;
    r.kind = p.kind;
    r.length = p.length;
    r.downstreamLength = p.downstreamLength;
    r.jump = p.jump;
    r.firstAssumedStation = p.firstAssumedStation;
    r.downstreamAssumed = p.downstreamAssumed;
    r.upstreamStations = p.upstreamStations;
    r.downstreamStations = p.downstreamStations;
    r.upstreamRest = p.upstreamRest;

    marchProfileTable(in, p.upstreamBranch, r);
    if (steepBackwater(r.branch, in.hu) && r.kind == LengthKind::Backwater) showNormalFlowBeyondJump(in, r);
}

int backwaterWarnings(const BackwaterInput& in, const BackwaterResult& r,
                      BackwaterWarning (&warnings)[MAX_BACKWATER_WARNINGS]) {
    int count = 0;
    if (!r.hnFound) warnings[count++] = BackwaterWarning::NormalDepthOutside;
    if (!r.hgrFound) warnings[count++] = BackwaterWarning::CriticalDepthOutside;
    if (count > 0) return count;

    const bool outsideMarch = r.kind != LengthKind::None && r.length == FINE_STEP_COUNT - 1;
    if (steepBackwater(r.branch, in.hu)) {
        // The march upstream ends in a jump; only the steps up to it count.
        if (r.jump.located) {
            warnings[count++] = r.jump.atControl ? BackwaterWarning::JumpBelowControl : BackwaterWarning::JumpAtUpperEnd;
        }
        const bool rowAssumed = r.firstAssumedRow != NONE_ASSUMED && r.firstAssumedRow < r.profiles.count &&
                                r.firstAssumedRow * in.l <= r.length;
        const bool stationAssumed = r.firstAssumedStation != NONE_ASSUMED && r.firstAssumedStation <= r.length;
        if (rowAssumed || stationAssumed) warnings[count++] = BackwaterWarning::CriticalDepthAssumed;
        if (!r.jump.located && outsideMarch) warnings[count++] = BackwaterWarning::LengthBeyondMarch;
        return count;
    }

    // A march upstream describes subcritical flow only: on a steep channel,
    // or from a supercritical control depth, the flow is controlled from
    // upstream and the report's length means nothing.
    if (in.beta > 0.0 && r.branch.hbFound &&
        (r.hn <= r.branch.hb || criticalSide(in.hu, r.branch.hb) == CriticalSide::Below)) {
        warnings[count++] = BackwaterWarning::Supercritical;
        // What the march downstream found, where it was made.
        if (r.direction == MarchDirection::Downstream) {
            if (r.branch.mild && r.jump.located && r.jump.atControl) {
                warnings[count++] = BackwaterWarning::DrownedJump;
            } else if (r.branch.mild ? !r.jump.located : r.downstreamLength == FINE_STEP_COUNT - 1) {
                warnings[count++] = BackwaterWarning::DownstreamBeyondMarch;
            }
        }
        return count;
    }
    if (r.firstAssumedRow != NONE_ASSUMED || r.firstAssumedStation != NONE_ASSUMED) {
        warnings[count++] = BackwaterWarning::CriticalDepthAssumed;
    }
    if (outsideMarch) warnings[count++] = BackwaterWarning::LengthBeyondMarch;
    return count;
}
