// The water-surface profile of a prismatic channel from one control
// profile: its type, the direction of its march, the 1 m marches, and how
// far it reaches (the backwater or drawdown length, or the hydraulic jump).
//
// Each regime is marched in the direction its control acts. Subcritical
// flow (M1, M2 on a mild channel; S1 on a steep one, above hb) is controlled
// from downstream and marched upstream; supercritical flow (M3 below hb on a
// mild channel; S2, S3 on a steep one) is controlled from upstream and
// marched downstream. Where a subcritical and a supercritical reach meet,
// the jump stands where their specific forces balance.
//
// Symbols and units as in section.h and standard_step.h, and:
//   hu   water depth at the control profile   [m]
//   hn   normal depth                         [m]
// Stations are whole metres from the control profile, counted in the
// direction of the march.
#pragma once

#include <cstdint>

#include "core/channel.h"
#include "core/normal_flow_bounds.h"
#include "core/profile_reach.h"
#include "core/profile_type.h"
#include "core/standard_step.h"

// Stations of a 1 m march: 0 to 14998 m from the control profile.
constexpr int MARCH_STATIONS = 14999;

// The depth at each metre from the control profile, in the direction of the
// march [m].
struct StationDepths {
    double depth[MARCH_STATIONS];
};

// The two 1 m marches: upstream, which the backwater length always comes
// from, and downstream, for the supercritical profiles M3, S2 and S3.
struct ProfileMarches {
    StationDepths upstream;
    StationDepths downstream;
};

// The direction in which the control profile acts on the flow.
enum class MarchDirection {
    Upstream,    // subcritical flow: M1, M2, S1 (and C1), and every profile for beta 0
    Downstream,  // supercritical flow: M3, S2, S3 (and C3)
};

enum class LengthKind {
    None,       // hu equals hn
    Backwater,  // hu above hn: "Stauweite"
    Drawdown,   // hu below hn: "Senkungsweite"
};

// A channel with its control profile.
struct ControlledChannel {
    Channel channel;
    double beta;  // [-]
    double hu;    // [m]
};

struct WaterProfile {
    ProfileType type;
    MarchDirection direction;
    // The branch of the march upstream: kept above hb on a mild channel and
    // for S1.
    StepBranch upstreamBranch;
    // From the march upstream: the kind of length, and the last station of
    // the run outside the 1 % band around hn, or, for S1, the last station
    // before the jump to the supercritical normal flow upstream [m].
    LengthKind kind;
    std::int32_t length;
    // M3, S2, S3: the same length downstream: the last station before the
    // jump (M3), or of the run outside the 1 % band (S2, S3) [m]; 0
    // otherwise.
    std::int32_t downstreamLength;
    Jump jump;  // S1 and M3
    // The first station of the march upstream whose depth came from a step
    // that found no balance on its branch and took hb (MARCH_STATIONS for
    // the depth computed past the last, NONE_ASSUMED for none), and whether
    // a step of the march downstream did.
    int firstAssumedStation;
    bool downstreamAssumed;
    // The stations each march filled from station 0: MARCH_STATIONS, or
    // fewer for a summary (0 downstream where there is no march downstream).
    int upstreamStations;
    int downstreamStations;
    // For a summary of subcritical flow whose march upstream stopped near
    // hn: bounds of the depths at its stations not marched [m]; NaN where
    // none were left out that the outputs show.
    DepthBounds upstreamRest;
};

// Whether the profile is S1 (or C1): subcritical above hb on a steep
// channel, ending upstream in a jump to the supercritical normal flow.
bool steepBackwater(const FlowBranch& branch, double hu);

// How far computeWaterProfile marches.
enum class MarchExtent {
    // Every station of both marches: what the profile table, the CSV and the
    // picture show.
    Full,
    // Only as far as the lengths, the jump and the warnings need; every
    // field of WaterProfile is then the full extent's (see below).
    Summary,
};

// The profile from the control profile of `c`, with hn from normalDepth and
// `branch` from flowBranch. Without hb (beta 0, or hb or hn outside the
// depth bracket) every profile is marched upstream as M1 or M2. Fills
// `marches` (upstream always, downstream for M3, S2 and S3) and `profile`;
// MARCH_STATIONS standard steps upstream, and as many downstream for M3, S2
// and S3.
//
// A summary marches each direction only as far as it tells something:
//   - upstream of S1 to the jump, downstream of M3 to the jump: past it
//     the flow is normal;
//   - upstream of a profile that marches downstream to the 1 % band: its
//     length upstream is all that is shown of that march;
//   - upstream of every other profile to the 1 % band, where from there on
//     the march provably keeps to bounds around hn without taking hb
//     (normal_flow_bounds.h); `upstreamRest` holds those bounds. Where that
//     cannot be shown it marches every station.
// Downstream of S2 and S3 it marches every station. The type, the
// lengths and the jump are the full extent's; firstAssumedStation and
// downstreamAssumed cover the stations marched, which is all that the
// warnings look at (to the jump for S1, nothing of the march upstream for
// a profile that marches downstream).
void computeWaterProfile(const ControlledChannel& c, double hn, const FlowBranch& branch, ProfileMarches& marches,
                         WaterProfile& profile, MarchExtent extent = MarchExtent::Full);
