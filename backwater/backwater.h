// Backwater and drawdown in a prismatic trapezoidal channel: the normal and
// critical state, the water-surface profile from a control profile by the
// standard step, and the length over which the depth stays outside a 1 %
// band around the normal depth, or up to a hydraulic jump.
//
// The profile itself, its marches and its lengths are the core's
// (core/water_profile.h); this adds the report's profile table, the normal
// and critical state it shows, and the warnings.
//
// Symbols and units as in core/section.h and core/standard_step.h, and:
//   hu   water depth at the control profile            [m]
//   wsp  water-surface level at the control profile    [m]
//   Pa   number of profiles of the profile table       [-]
// The control profile is profile 0; profiles are counted upstream, and the
// bed rises by Iso per metre upstream from the level wsp - hu.
#pragma once

#include <cstdint>

#include "core/profile_type.h"
#include "core/section.h"
#include "core/standard_step.h"
#include "core/water_profile.h"

// Capacity of the profile table.
constexpr int PROFILE_CAPACITY = 15000;
// Stations of the 1 m march: 0 to 14998 m from the control profile.
constexpr int FINE_STEP_COUNT = MARCH_STATIONS;

struct BackwaterInput {
    TrapezoidSection section;
    double Q;         // discharge [m^3/s]
    double kst;       // Strickler coefficient [m^(1/3)/s]
    double Iso;       // bed slope [-]
    double beta;      // energy coefficient on the velocity heads [-]
    double l;         // spacing of the profiles of the table [m]
    double hu;        // depth at the control profile [m]
    double wsp;       // water level at the control profile [m]
    std::int32_t Pa;  // number of profiles, at most PROFILE_CAPACITY
};

// Depth and water level of profile i, i * l metres upstream of the control
// profile, for i < count = max(Pa, 0).
struct ProfileTable {
    int count;
    double hp[PROFILE_CAPACITY];   // [m]
    double wsp[PROFILE_CAPACITY];  // [m]
};

// The two 1 m marches, working storage of the computation.
using BackwaterMarches = ProfileMarches;

struct BackwaterResult {
    double hn;     // normal depth [m]
    double An;     // area at hn [m^2]
    double Un;     // wetted perimeter at hn [m]
    double Rn;     // hydraulic radius at hn [m]
    double vn;     // velocity at hn [m/s]
    double hEn;    // energy head at hn [m]
    double hgr;    // critical depth [m]
    double hemin;  // energy head at hgr [m]
    double Fr;     // vn / sqrt(g hgr) [-]
    ProfileTable profiles;
    LengthKind kind;
    std::int32_t length;  // backwater or drawdown length [m], 0 for None

    // What the report does not show, for the warnings and the outputs
    // beyond it: whether the solvers found their depths inside the depth
    // bracket, the critical depth of the energy balance hb (of sqrt(beta) Q)
    // and where hn lies against it, the profile type and the direction of
    // its march.
    bool hnFound;
    bool hgrFound;
    FlowBranch branch;
    ProfileType profile;
    MarchDirection direction;
    // Where a step found no balance on its branch and took hb: the first
    // profile row and the first station of the upstream 1 m march whose
    // depth came from such a step (the row count and FINE_STEP_COUNT stand
    // for the depth computed past the last, which nothing shows; -1 for
    // none), and whether a step of the downstream march did.
    int firstAssumedRow;
    int firstAssumedStation;
    bool downstreamAssumed;
    // M3, S2, S3: the length of the profile downstream, like the report's
    // length upstream: the last station before the jump (M3), or of the run
    // outside the 1 % band (S2, S3) [m]; 0 otherwise.
    std::int32_t downstreamLength;
    Jump jump;  // S1 and M3
    // The stations of the 1 m marches computed (FINE_STEP_COUNT each, fewer
    // for a summary), and for a summary of subcritical flow that stopped
    // near hn the bounds of the depths at the upstream stations left out
    // (NaN otherwise); see computeWaterProfile.
    int upstreamStations;
    int downstreamStations;
    DepthBounds upstreamRest;
};

// The water level at x metres upstream of the control profile (negative
// downstream) [m]: the bed there, (wsp - hu) + x Iso, summed in this order,
// plus the depth h. x is i l for profile row i.
double bedLevel(const BackwaterInput& in, double x);
double waterLevel(const BackwaterInput& in, double x, double h);

// Fills `result` from `in` (which passed the checks of the command, with Pa
// at most PROFILE_CAPACITY), using `marches` as working storage. Both are
// reserved by the caller for the program's whole run; nothing is allocated.
// Performs max(Pa, 0) + 14999 standard-step solutions upstream, and 14999
// downstream for M3, S2 and S3, and reports nothing.
// With MarchExtent::Summary the 1 m marches go only as far as the
// summary's values and the warnings need (core/water_profile.h): the
// profile table, the normal and critical state, the lengths, the jump and
// the warnings are the same, the stations beyond are not computed.
void computeBackwater(const BackwaterInput& in, BackwaterMarches& marches, BackwaterResult& result,
                      MarchExtent extent = MarchExtent::Full);

// The warnings a computed result calls for, in the order they are shown.
enum class BackwaterWarning {
    NormalDepthOutside,    // hn not found in the depth bracket: results mean nothing
    CriticalDepthOutside,  // hgr not found in the depth bracket: results mean nothing
    Supercritical,         // M3, S2, S3: the report's march upstream means nothing
    JumpAtUpperEnd,        // S1: the backwater ends in a hydraulic jump
    JumpBelowControl,      // S1: the jump lies below the control profile, no backwater
    CriticalDepthAssumed,  // a step took hb where the energy could not be balanced
    LengthBeyondMarch,     // every station of the 1 m march upstream lies outside the band
    DrownedJump,           // M3: the jump is pushed up to the control profile and drowned there
    DownstreamBeyondMarch, // M3, S2, S3: the march downstream ends neither at its jump nor in the band
};
constexpr int MAX_BACKWATER_WARNINGS = 5;

// Fills `warnings` with those that apply and returns their count. A depth
// outside the bracket makes every later warning moot, and a supercritical
// flow makes the march's own warnings moot. For S1 a step that took hb
// counts only where the report or the length uses its depth, not beyond the
// jump.
int backwaterWarnings(const BackwaterInput& in, const BackwaterResult& r,
                      BackwaterWarning (&warnings)[MAX_BACKWATER_WARNINGS]);
