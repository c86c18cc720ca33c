#include "backwater/backwater.h"

#include "core/depth_solvers.h"
#include "core/section.h"
#include "core/specific_force.h"
#include "core/standard_step.h"
#include "core/step_memory.h"

namespace {

// Band around the normal depth inside which the flow counts as uniform again.
constexpr double DRAWDOWN_BAND = 0.99;
constexpr double BACKWATER_BAND = 1.01;

// No step took hb.
constexpr int NONE_ASSUMED = -1;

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

// The profile type and the direction of its march. Without hb (beta 0, or
// hb or hn outside the depth bracket) every profile is marched upstream as
// M1 or M2.
void classifyProfile(const BackwaterInput& in, BackwaterResult& r) {
    r.branch = flowBranch(channelOf(in), in.beta, r.hn);
    const FlowBranch& b = r.branch;
    if (b.mild || b.steep) {
        r.profile = profileType(r.hn, b.hb, in.hu);
    } else {
        r.profile = in.hu > r.hn ? ProfileType::M1 : in.hu < r.hn ? ProfileType::M2 : ProfileType::None;
    }
    const bool supercritical = (b.mild && in.hu < b.hb) || (b.steep && in.hu <= b.hb && in.hu != r.hn);
    r.direction = supercritical ? MarchDirection::Downstream : MarchDirection::Upstream;
}

// Whether the profile is S1 (or C1): subcritical above hb on a steep
// channel, ending upstream in a jump to the supercritical normal flow.
bool steepBackwater(const BackwaterInput& in, const BackwaterResult& r) {
    return r.branch.steep && in.hu > r.branch.hb;
}

// A march of `count` depths from h at spacing step.l, upstream on the
// subcritical branch; the depth after the last is computed and dropped.
// Answers the index of the first depth that a step took as hb (count for
// the dropped one), or NONE_ASSUMED.
// The steps share a memory (step_memory.h): that makes a step faster, never
// different.
int marchUpstream(const Step& step, SubcriticalBranch branch, double h, int count, double* depth) {
    int firstAssumed = NONE_ASSUMED;
    StepMemory memory{};
    for (int i = 0; i < count; ++i) {
        depth[i] = h;
        const StepDepth next = nextProfileDepthOnBranch(step, branch, h, &memory);
        h = next.h;
        if (next.criticalAssumed && firstAssumed == NONE_ASSUMED) firstAssumed = i + 1;
    }
    return firstAssumed;
}

// The 1 m march downstream on the supercritical branch, FINE_STEP_COUNT
// stations. Answers whether a step took hb.
bool marchDownstream(const Step& step, double hb, double h, double* depth) {
    bool assumed = false;
    for (int j = 0; j < FINE_STEP_COUNT; ++j) {
        depth[j] = h;
        const StepDepth next = nextDownstreamDepth(step, hb, h);
        h = next.h;
        assumed |= next.criticalAssumed;
    }
    return assumed;
}

// The profile table and the upstream 1 m march, whatever l and Pa are.
void marchUpstreamTables(const BackwaterInput& in, BackwaterMarches& marches, BackwaterResult& r) {
    const Channel channel = channelOf(in);
    const SubcriticalBranch branch{r.branch.mild || steepBackwater(in, r), r.branch.hb};
    ProfileTable& t = r.profiles;
    t.count = in.Pa > 0 ? in.Pa : 0;
    r.firstAssumedRow = marchUpstream({channel, in.beta, in.l}, branch, in.hu, t.count, t.hp);
    const double bedAtControl = in.wsp - in.hu;
    for (int i = 0; i < t.count; ++i) t.wsp[i] = bedAtControl + i * in.l * in.Iso + t.hp[i];
    r.firstAssumedStation = marchUpstream({channel, in.beta, 1.0}, branch, in.hu, FINE_STEP_COUNT,
                                          marches.upstream.depth);
}

// The last station of the unbroken run from station 0 whose depths lie
// outside the band on the side of the control depth (0 when depth[0] lies
// inside it already).
std::int32_t runOutsideBand(const double* depth, double hn, bool above) {
    std::int32_t length = 0;
    for (int j = 0; j < FINE_STEP_COUNT && (above ? depth[j] > BACKWATER_BAND * hn : depth[j] < DRAWDOWN_BAND * hn);
         ++j) {
        length = j;
    }
    return length;
}

// The first station whose depth has a specific force no larger than that
// of the normal flow on the other side of hb: where the jump stands.
// FINE_STEP_COUNT where none has.
int jumpStation(const BackwaterInput& in, const BackwaterResult& r, const double* depth) {
    const double Fn = specificForce(in.section, in.Q, in.beta, r.hn);
    int j = 0;
    while (j < FINE_STEP_COUNT && !(specificForce(in.section, in.Q, in.beta, depth[j]) <= Fn)) ++j;
    return j;
}

// The jump at station j of the march (FINE_STEP_COUNT: none), h1 being the
// supercritical depth before it.
Jump jumpAt(const BackwaterInput& in, const BackwaterResult& r, int j, double h1) {
    if (j >= FINE_STEP_COUNT) return {false, false, FINE_STEP_COUNT - 1, 0.0, 0.0};
    return {true, j == 0, j > 0 ? j - 1 : 0, h1, sequentDepth(in.section, in.Q, in.beta, h1, r.branch.hb)};
}

// The report's length, from the upstream 1 m march. For S1 it ends at the
// jump to the supercritical normal flow upstream, the last station before
// it; elsewhere at the 1 % band.
void findLength(const BackwaterInput& in, const double* depth, BackwaterResult& r) {
    r.kind = LengthKind::None;
    r.length = 0;
    r.jump = {false, false, 0, 0.0, 0.0};
    if (r.hn > depth[0]) {
        r.kind = LengthKind::Drawdown;
        r.length = runOutsideBand(depth, r.hn, false);
    } else if (r.hn < depth[0]) {
        r.kind = LengthKind::Backwater;
        if (steepBackwater(in, r)) {
            const int j = jumpStation(in, r, depth);
            r.jump = jumpAt(in, r, j, r.hn);
            r.length = r.jump.station;
        } else {
            r.length = runOutsideBand(depth, r.hn, true);
        }
    }
}

// The downstream length of M3 (to the jump), S2 and S3 (to the band).
void findDownstreamLength(const BackwaterInput& in, const double* depth, BackwaterResult& r) {
    if (r.branch.mild) {
        const int j = jumpStation(in, r, depth);
        r.jump = jumpAt(in, r, j, j > 0 && j < FINE_STEP_COUNT ? depth[j - 1] : depth[0]);
        r.downstreamLength = r.jump.station;
    } else {
        r.downstreamLength = runOutsideBand(depth, r.hn, in.hu > r.hn);
    }
}

// S1: upstream of the jump the flow is uniform and supercritical, so every
// profile row beyond the length shows the normal depth.
void showNormalFlowBeyondJump(const BackwaterInput& in, BackwaterResult& r) {
    ProfileTable& t = r.profiles;
    const double bedAtControl = in.wsp - in.hu;
    for (int i = 1; i < t.count; ++i) {
        if (i * in.l > r.length) {
            t.hp[i] = r.hn;
            t.wsp[i] = bedAtControl + i * in.l * in.Iso + r.hn;
        }
    }
}

}  // namespace

void computeBackwater(const BackwaterInput& in, BackwaterMarches& marches, BackwaterResult& r) {
    computeNormalState(in, r);
    computeCriticalState(in, r);
    classifyProfile(in, r);
    marchUpstreamTables(in, marches, r);
    findLength(in, marches.upstream.depth, r);
    if (steepBackwater(in, r) && r.kind == LengthKind::Backwater) showNormalFlowBeyondJump(in, r);

    r.downstreamLength = 0;
    r.downstreamAssumed = false;
    if (r.direction == MarchDirection::Downstream) {
        const Step step{channelOf(in), in.beta, 1.0};
        r.downstreamAssumed = marchDownstream(step, r.branch.hb, in.hu, marches.downstream.depth);
        findDownstreamLength(in, marches.downstream.depth, r);
    }
}

int backwaterWarnings(const BackwaterInput& in, const BackwaterResult& r,
                      BackwaterWarning (&warnings)[MAX_BACKWATER_WARNINGS]) {
    int count = 0;
    if (!r.hnFound) warnings[count++] = BackwaterWarning::NormalDepthOutside;
    if (!r.hgrFound) warnings[count++] = BackwaterWarning::CriticalDepthOutside;
    if (count > 0) return count;

    const bool outsideMarch = r.kind != LengthKind::None && r.length == FINE_STEP_COUNT - 1;
    if (steepBackwater(in, r)) {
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
    const double hb = r.branch.hb;
    if (in.beta > 0.0 && r.branch.hbFound && (r.hn <= hb || in.hu < hb)) {
        warnings[count++] = BackwaterWarning::Supercritical;
        return count;
    }
    if (r.firstAssumedRow != NONE_ASSUMED || r.firstAssumedStation != NONE_ASSUMED) {
        warnings[count++] = BackwaterWarning::CriticalDepthAssumed;
    }
    if (outsideMarch) warnings[count++] = BackwaterWarning::LengthBeyondMarch;
    return count;
}
