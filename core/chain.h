// One discharge through a chain of prismatic trapezoidal reaches: slope
// breaks, drops, weirs and changes of section between them, a control at
// each end, each regime marched in the direction its control acts, and
// every hydraulic jump located by specific force.
//
// Symbols and units as in section.h and standard_step.h, and:
//   x     station, metres from the upstream end of the chain, increasing
//         downstream                                                  [m]
//   z     bed level, 0 at x = 0                                       [m]
//   E     specific energy h + beta Q^2 / (2 g A^2), least at hb      [m]
//   Hc    control head of a junction: the energy level it takes to
//         pass it                                                     [m]
//   F     specific force (specific_force.h)                         [m^3]
//
// The rules:
//   - A junction (plain, drop or weir) has no length and loses no energy:
//     z_end + E(h) = z_start + E(h'). Its control head Hc is the largest of
//     z_end + Emin of the reach above, z_start + Emin of the reach below
//     and, for a weir, z_end + p + H, H the head over the crest from
//     Q = 2/3 mu b sqrt(2g) H^1.5.
//   - The subcritical solution is carried upstream from the downstream
//     boundary (M1, M2, H2, A2 never end; S1 ends where it reaches hb) and
//     restarts with the subcritical depth of Hc above every junction whose
//     head it does not reach: that junction controls.
//   - The supercritical solution is carried downstream from the upstream
//     boundary and from the supercritical depth of Hc below every junction
//     that controls (M3, H3, A3 end at hb; S2, S3 go on); it passes a
//     junction where its energy level reaches Hc.
//   - The jump stands at the first station where the subcritical solution
//     exists and F(h_sub) >= F(h_super), at the station found by linear
//     interpolation of F_sub - F_super between the two stations around the
//     change of sign. Supercritical flow that cannot pass a junction has
//     less energy than the subcritical depth restarted above it, so its
//     jump stands above the junction.
//   - Stations at every whole metre of x, at both ends of every reach (two
//     at each junction, upstream side first) and two at every jump; steps
//     of at most 1 m, those of 1 m taken by a March (march.h).
#pragma once

#include <cstdint>

#include "core/channel.h"

constexpr int CHAIN_MAX_REACHES = 100;
constexpr double CHAIN_MAX_LENGTH = 100000.0;  // [m]
// Whole metres of the longest chain, both ends of each reach, and two rows
// of each jump (at most one per reach and one at the foot of each junction).
constexpr int CHAIN_MAX_STATIONS = 100001 + 2 * CHAIN_MAX_REACHES + 4 * CHAIN_MAX_REACHES;

enum class JunctionElement { Plain, Drop, Weir };

// What stands between reach j and reach j + 1.
struct ChainJunction {
    JunctionElement element;
    double dz;  // the next bed starts dz lower [m], >= 0
    double p;   // weir: crest above the end of the upper reach [m]
    double b;   // weir: crest width [m]
    double mu;  // weir: Poleni coefficient [-]
};

struct ChainReach {
    double L;  // length [m], > 0
    TrapezoidSection section;
    double kst;  // [m^(1/3)/s]
    double Iso;  // bed slope [-]; 0 horizontal, < 0 adverse
};

enum class UpstreamKind {
    Critical,  // free entrance from a pool: hb of reach 1 where it is steep
    Normal,    // a long approach channel: hn of reach 1 where it is steep
    Depth,     // a known supercritical depth h
    Gate,      // a sluice gate: cc a
    Level,     // an energy level H above the bed at x = 0
    None,      // no supercritical inflow
};

struct UpstreamBoundary {
    UpstreamKind kind;
    double h;   // Depth [m]
    double a;   // Gate: opening [m]
    double cc;  // Gate: contraction coefficient [-]
    double H;   // Level [m]
};

enum class DownstreamKind {
    Normal,    // hn of the last reach (no subcritical control where it is steep)
    Critical,  // a free overfall: hb at the end
    Depth,     // a tailwater depth h
    Weir,      // a weir at the end
};

struct DownstreamBoundary {
    DownstreamKind kind;
    double h;            // Depth [m]
    double p, b, mu;     // Weir
};

struct ChainInput {
    double Q;     // [m^3/s], > 0
    double beta;  // [-], > 0
    int reachCount;
    ChainReach reach[CHAIN_MAX_REACHES];
    ChainJunction junction[CHAIN_MAX_REACHES - 1];  // junction[j] between reach j and j + 1
    UpstreamBoundary upstream;
    DownstreamBoundary downstream;
};

enum class SlopeClass { Mild, Steep, Horizontal, Adverse };

enum class FlowRegime : std::uint8_t { Sub, Super, Critical };

enum class StationEvent : std::uint8_t { None, Junction, Jump, Control };

// The profile type of a station: of its slope class and regime, N for the
// stretch of an M1, M2, S2 or S3 profile within 1 % of hn, away from its
// control.
enum class ChainProfile : std::uint8_t { N, M1, M2, M3, S1, S2, S3, H2, H3, A2, A3 };

// "N", "M1" ... "A3".
const char* chainProfileName(ChainProfile p);

struct ChainStation {
    double x;   // [m]
    double zs;  // bed level [m]
    double h;   // depth [m]
    int reach;  // 0-based
    FlowRegime regime;
    StationEvent event;
    ChainProfile profile;
};

struct ReachState {
    double x0, x1;  // [m]
    double z0, z1;  // bed levels at both ends [m]
    SlopeClass slope;
    bool hnFound;   // Iso > 0 and hn inside the depth bracket
    double hn;      // [m]
    double hb;      // critical depth of the balance [m]
    double Emin;    // specific energy at hb [m]
    double hStart, hEnd;  // the flow's depths at both ends; at a jump there, the depth after it [m]
    int profileCount;
    ChainProfile profile[8];  // its types from upstream; more than 8 stretches are merged into the last
};

enum class JunctionFlow { Subcritical, Supercritical, Control };

struct JunctionState {
    double x;      // [m]
    double Hc;     // control head [m]
    bool controls; // the subcritical flow above it passes through Hc
    double hUp, hDown;  // the flow's depths on either side, below it before a jump at its foot [m]
    JunctionFlow flow;
};

struct ChainJump {
    int reach;  // 0-based
    double x;   // [m]
    double h1;  // supercritical depth before it [m]
    double h2;  // subcritical depth after it [m]
};

// The messages of a computed chain, in the order they are told.
enum class ChainWarning {
    InflowDrowned,           // the supercritical inflow is drowned at x = 0
    JumpBeyondEnd,           // the tailwater cannot hold the jump inside the chain
    LeavesSupercritical,     // the flow leaves the chain supercritical, over a free end
    TailwaterBelowCritical,  // the tailwater depth lies below hb: a free overfall
    WeirDrowned,             // a weir between two reaches is drowned by the flow below it
    LevelMismatch,           // the subcritical flow needs an energy level at x = 0 more than 1 mm from H
    ReachShort,              // an M1, M2, S2 or S3 profile reaches the far end of its reach outside 1 % of hn
};
constexpr int CHAIN_WARNING_COUNT = 7;

struct ChainResult {
    bool solved;
    const char* failure;  // why there is no solution, where !solved
    double length;        // [m]
    ReachState reach[CHAIN_MAX_REACHES];
    JunctionState junction[CHAIN_MAX_REACHES - 1];
    int jumpCount;
    ChainJump jump[2 * CHAIN_MAX_REACHES];
    bool warned[CHAIN_WARNING_COUNT];
    int stationCount;
    ChainStation station[CHAIN_MAX_STATIONS];
};

// Working storage of computeChain, for the program's whole run.
struct ChainWork {
    double x[CHAIN_MAX_STATIONS];
    double hSub[CHAIN_MAX_STATIONS];    // NaN where the subcritical solution does not exist
    double hSuper[CHAIN_MAX_STATIONS];  // NaN where the supercritical solution does not exist
    FlowRegime regime[CHAIN_MAX_STATIONS];
    ChainProfile type[CHAIN_MAX_STATIONS];
    std::int32_t first[CHAIN_MAX_REACHES];  // each reach's first and last station
    std::int32_t last[CHAIN_MAX_REACHES];
};

// Computes the chain `in` (its values checked: see the chain reader) into
// `result`, with `work` as storage; allocates nothing.
void computeChain(const ChainInput& in, ChainWork& work, ChainResult& result);

// The specific energy h + beta Q^2 / (2 g A^2) of a depth in a section [m].
double specificEnergy(const TrapezoidSection& s, double Q, double beta, double h);

// Head over a weir crest of width b, Poleni coefficient mu, carrying Q:
// (3 Q / (2 mu b sqrt(2 g)))^(2/3) [m].
double weirHead(double Q, double b, double mu);
