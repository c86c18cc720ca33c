// Pelvarin's command for a script: the checks of its eleven inputs, the
// critical depth of the energy balance, the specific force and the sequent
// depth of a jump, the whole profile, and the report's bytes. Each call
// fills the command's fields from the caller's numbers and runs the
// program's own reading and checks, so that it refuses what Pelvarin
// refuses, with Pelvarin's message.
// Symbols and units as in backwater/backwater.h and core/specific_force.h.
#pragma once

#include <cstdint>
#include <string>

#include "backwater/calculate_command.h"
#include "python/call_outcome.h"
#include "python/uniform_flow_calls.h"

// The inputs of a profile: the channel, the discharge Q [m^3/s], beta [-],
// the spacing l [m] and the count Pa of the report's profile table, the
// control depth hu [m] and the water level wsp [m] there.
struct BackwaterValues {
    ChannelValues channel;
    double Q;
    double beta;
    double l;
    double hu;
    double wsp;
    std::int64_t Pa;
};

// hb [m], the critical depth of the balance: that of sqrt(beta) Q, 0 for
// beta 0 (no velocity heads, no critical depth); `found` where it lies in
// the solvers' bracket.
CallOutcome callCriticalDepth(const ChannelValues& channel, double Q, double beta, double& hb, bool& found);

// The specific force F [m^3] of depth h [m] (Pelvarin's hu field checks
// it) at discharge Q with momentum coefficient beta.
CallOutcome callSpecificForce(const ChannelValues& channel, double Q, double h, double beta, double& F);

// The sequent depth of h [m]: the depth across hb with the same specific
// force. Q and beta must be above 0 (no jump without a discharge and its
// momentum). `exists` is false where h is hb, or hb lies outside the
// solvers' bracket (its warning among the outcome's), as Quostel's hs.
CallOutcome callSequentDepth(const ChannelValues& channel, double Q, double h, double beta, double& h2,
                             bool& exists);

// The command's reading, checks and computation into `run` (allocated by
// the caller: it is large), refusing what it refuses, results beyond the
// range of a double among them; no report is written, so no file or folder
// is needed, and calls in storage of their own may run side by side. A
// summary marches only as far as the summary's values need
// (computeBackwater): the stations beyond are not computed.
CallOutcome callProfile(const BackwaterValues& values, BackwaterRun& run, MarchExtent extent = MarchExtent::Full);

// What --summary prints of a completed profile, each field as it prints it.
struct ProfileSummary {
    double hn;                 // Pelvarin's normal depth [m]
    double hgr;                // critical depth of Q [m]
    double hb;                 // critical depth of the balance [m]
    const char* profile;       // "M1" ... "C3", "-" for uniform flow
    const char* kind;          // "Stauweite", "Senkungsweite" or "Kein"
    std::int32_t length;       // [m]
    int warningCount;
    const char* warnings[MAX_BACKWATER_WARNINGS];
    bool downstream;           // marched downstream (M3, S2, S3)
    std::int32_t downstreamLength;  // [m], where marched downstream
    bool jump;                 // the profile ends in a jump
    std::int32_t jumpStation;  // its station, negative downstream [m]
    double jumpH1, jumpH2;     // the depths before and after it [m]
};
ProfileSummary profileSummary(const BackwaterRun& run);

// The stations of the 1 m march, as --csv writes them.
constexpr int MARCH_STATION_COUNT = FINE_STEP_COUNT;

// The columns of --csv: x, h, wsp, zs, A, v, hE, each of MARCH_STATION_COUNT.
void marchColumns(const BackwaterRun& run, double* const (&columns)[7]);

// A field's text for callReport, by the name the console gives it.
struct NamedText {
    const char* name;
    const char* text;
    int length;
};

// The report's bytes, as the command writes them with these field texts
// (a field not given is empty, as on the command line). `unknownName` is
// set, and nothing run, where a name is no input field of Pelvarin's but
// "file".
CallOutcome callReport(const NamedText* texts, int count, std::string& bytes, const char*& unknownName,
                       BackwaterRun& run);
