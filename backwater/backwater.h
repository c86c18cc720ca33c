// Backwater and drawdown in a prismatic trapezoidal channel: the normal and
// critical state, the water-surface profile from a control profile by the
// standard step, and the length over which the depth stays outside a 1 %
// band around the normal depth, or up to a hydraulic jump.
//
// Each regime is marched in the direction its control acts. Subcritical
// flow (M1, M2 on a mild channel; S1 on a steep one, above hb) is controlled
// from downstream and marched upstream; supercritical flow (M3 below hb on a
// mild channel; S2, S3 on a steep one) is controlled from upstream and
// marched downstream. Where a subcritical and a supercritical reach meet,
// the jump stands where their specific forces balance.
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

// Capacity of the profile table and of the 1 m march.
constexpr int PROFILE_CAPACITY = 15000;
// Stations of the 1 m march: 0 to 14998 m upstream of the control profile.
constexpr int FINE_STEP_COUNT = 14999;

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

// Working table: the depth at each metre from the control profile, in the
// direction of the march.
struct FineMarch {
    double depth[PROFILE_CAPACITY];  // [m], FINE_STEP_COUNT of them in use
};

// The two 1 m marches: upstream, which the report's length always comes
// from, and downstream, for the supercritical profiles M3, S2 and S3.
struct BackwaterMarches {
    FineMarch upstream;
    FineMarch downstream;
};

// The direction in which the control profile acts on the flow.
enum class MarchDirection {
    Upstream,    // subcritical flow: M1, M2, S1 (and C1), and every profile for beta 0
    Downstream,  // supercritical flow: M3, S2, S3 (and C3)
};

// A hydraulic jump between the profile of the march and the normal flow on
// the other side of hb.
struct Jump {
    bool located;          // the march found it within its stations
    bool atControl;        // S1: below the control profile; M3: drowned at it
    std::int32_t station;  // the last station before the jump, in the march's direction [m]
    double h1;             // the supercritical depth before the jump [m]
    double h2;             // its sequent depth, on the subcritical side [m]
};

enum class LengthKind {
    None,       // hu equals hn
    Backwater,  // hu above hn: "Stauweite"
    Drawdown,   // hu below hn: "Senkungsweite"
};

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
};

// Fills `result` from `in` (which passed the checks of the command, with Pa
// at most PROFILE_CAPACITY), using `marches` as working storage. Both are
// reserved by the caller for the program's whole run; nothing is allocated.
// Performs max(Pa, 0) + 14999 standard-step solutions upstream, and 14999
// downstream for M3, S2 and S3, and reports nothing.
void computeBackwater(const BackwaterInput& in, BackwaterMarches& marches, BackwaterResult& result);

// The warnings a computed result calls for, in the order they are shown.
enum class BackwaterWarning {
    NormalDepthOutside,    // hn not found in the depth bracket: results mean nothing
    CriticalDepthOutside,  // hgr not found in the depth bracket: results mean nothing
    Supercritical,         // M3, S2, S3: the report's march upstream means nothing
    JumpAtUpperEnd,        // S1: the backwater ends in a hydraulic jump
    JumpBelowControl,      // S1: the jump lies below the control profile, no backwater
    CriticalDepthAssumed,  // a step took hb where the energy could not be balanced
    LengthBeyondMarch,     // every station of the 1 m march lies outside the band
};
constexpr int MAX_BACKWATER_WARNINGS = 5;

// Fills `warnings` with those that apply and returns their count. A depth
// outside the bracket makes every later warning moot, and a supercritical
// flow makes the march's own warnings moot. For S1 a step that took hb
// counts only where the report or the length uses its depth, not beyond the
// jump.
int backwaterWarnings(const BackwaterInput& in, const BackwaterResult& r,
                      BackwaterWarning (&warnings)[MAX_BACKWATER_WARNINGS]);
