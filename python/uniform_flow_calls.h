// Quostel's commands for a script: uniform flow at a depth with the extra
// results, the depth that carries a discharge, and any one input solved for
// a discharge. Each call fills the command's fields from the caller's
// numbers, runs the command as the console does (checks, messages and all)
// and hands back the doubles it computed.
// Symbols and units as in core/section.h and calculator/uniform_flow.h.
#pragma once

#include "calculator/solve_unknown.h"
#include "calculator/uniform_flow.h"
#include "python/call_outcome.h"

// A channel as a script gives it: the values of the fields bso [m], m and n
// [-], kst [m^(1/3)/s] and Iso [-], checked by each command as it reads them.
struct ChannelValues {
    double bso;
    double m;
    double n;
    double kst;
    double Iso;
};

// The window's eleven results, then the seven of --extra, in the order of
// UNIFORM_FLOW_RESULT_NAMES: v Q hE hgr hEm Fr A U R k hp, B D FrD Ic tau F hs.
constexpr int UNIFORM_FLOW_RESULT_COUNT = 18;
extern const char* const UNIFORM_FLOW_RESULT_NAMES[UNIFORM_FLOW_RESULT_COUNT];

struct UniformFlowValues {
    double value[UNIFORM_FLOW_RESULT_COUNT];
    // Where the program shows "-": a result without a value (Ic, hs) or
    // beyond the range of numbers.
    bool none[UNIFORM_FLOW_RESULT_COUNT];
};

// Quostel at depth h [m], with --extra.
CallOutcome callUniformFlow(const ChannelValues& channel, double h, UniformFlowValues& out);

// The depth of uniform flow that carries Q [m^3/s]: Quostel's Q=, with the
// 17 digits of --solve h, read back as the double they came from.
CallOutcome callNormalDepth(const ChannelValues& channel, double Q, double& h);

struct SolvedValues {
    UniformFlowInput input;  // the channel and depth with the value found
    double value;            // the value of the unknown
    UniformFlowValues results;
};

// Quostel's --solve: the value of `unknown` at which uniform flow carries Q,
// the channel's own value of it left out; `h` [m] is the depth where the
// unknown is not the depth (nullptr leaves the depth field empty, which the
// command refuses where it reads it).
CallOutcome callSolve(const ChannelValues& channel, UnknownInput unknown, double Q, const double* h,
                      SolvedValues& out);
