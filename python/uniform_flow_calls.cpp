#include "python/uniform_flow_calls.h"

#include "calculator/extra_results.h"
#include "calculator/quostel_fields.h"
#include "calculator/quostel_messages.h"
#include "calculator/uniform_flow_command.h"
#include "checks/channel_checks.h"
#include "dialog/field_text.h"
#include "python/field_port.h"

using namespace quostel_text;

namespace {

// The controls of the results, in the order of UNIFORM_FLOW_RESULT_NAMES.
constexpr int RESULT_CONTROLS[UNIFORM_FLOW_RESULT_COUNT] = {
    IDC_V, IDC_Q, IDC_HE, IDC_HGR, IDC_HEM, IDC_FR, IDC_A,   IDC_U, IDC_R,
    IDC_K, IDC_HP, IDC_B, IDC_D,   IDC_FRD, IDC_IC, IDC_TAU, IDC_F, IDC_HS,
};

// The fields of the messages that do not concern the field read last: the
// value a solver found is tested after the discharge was read.
constexpr MessageField MESSAGE_FIELDS[] = {
    {CHECK_BSO, "bso"},         {CHECK_M, "m"},           {CHECK_N, "n"},          {CHECK_KST, "kst"},
    {CHECK_ISO, "Iso"},         {CHECK_H, "h"},           {CHECK_Q, "Q"},          {WARN_DEPTH_OVER_MAX, "h"},
    {NO_DEPTH, "h"},            {NO_BED_WIDTH, "bso"},    {NO_RIGHT_BANK, "m"},    {NO_LEFT_BANK, "n"},
    {NO_BANKS, "m=n"},          {NO_ROUGHNESS, "kst"},    {NO_SLOPE, "Iso"},
};
constexpr int MESSAGE_FIELD_COUNT = static_cast<int>(sizeof MESSAGE_FIELDS / sizeof MESSAGE_FIELDS[0]);

CallOutcome outcomeOf(const FieldPort& port, CommandEnd end) {
    return callOutcome(port, end, MESSAGE_FIELDS, MESSAGE_FIELD_COUNT, CAPTION_WARNING);
}

void serveChannel(FieldPort& port, const ChannelValues& c) {
    port.setNumber(IDC_BSO, c.bso);
    port.setNumber(IDC_M, c.m);
    port.setNumber(IDC_N, c.n);
    port.setNumber(IDC_KST, c.kst);
    port.setNumber(IDC_ISO, c.Iso);
}

// The channel as the command read it: the shortest texts read back as the
// very doubles they were formed from.
UniformFlowInput inputOf(const ChannelValues& c, double h) {
    UniformFlowInput in{};
    in.section.bso = c.bso;
    in.section.m = c.m;
    in.section.n = c.n;
    in.kst = c.kst;
    in.Iso = c.Iso;
    in.h = h;
    return in;
}

// The results of the command's input `in`, by the functions its results
// come from, with "-" where the command wrote it.
void resultsOf(const FieldPort& port, const UniformFlowInput& in, UniformFlowValues& out) {
    const UniformFlowResult r = computeUniformFlow(in);
    const ExtraResults e = computeExtraResults(in, r);
    const double values[UNIFORM_FLOW_RESULT_COUNT] = {r.v, r.Q, r.hE, r.hgr, r.hEm, r.Fr, r.A,   r.U, r.R,
                                                      r.k, r.hp, e.B, e.D,   e.FrD, e.Ic, e.tau, e.F, e.hs};
    for (int i = 0; i < UNIFORM_FLOW_RESULT_COUNT; ++i) {
        const char* text = port.written(RESULT_CONTROLS[i]);
        out.value[i] = values[i];
        out.none[i] = text == nullptr || (text[0] == NO_RESULT[0] && text[1] == '\0');
    }
}

// The double the command wrote with 17 significant digits into a field.
double writtenValue(const FieldPort& port, int controlId) {
    const char* text = port.written(controlId);
    return text != nullptr ? parseDecimalField(text) : 0.0;
}

// The field that holds the value of an unknown (m for both banks).
int controlOf(UnknownInput unknown) {
    switch (unknown) {
        case UnknownInput::Depth: return IDC_H;
        case UnknownInput::BedWidth: return IDC_BSO;
        case UnknownInput::RightBank: return IDC_M;
        case UnknownInput::LeftBank: return IDC_N;
        case UnknownInput::BothBanks: return IDC_M;
        case UnknownInput::Roughness: return IDC_KST;
        case UnknownInput::Slope: return IDC_ISO;
    }
    return IDC_H;
}

}  // namespace

const char* const UNIFORM_FLOW_RESULT_NAMES[UNIFORM_FLOW_RESULT_COUNT] = {
    "v", "Q", "hE", "hgr", "hEm", "Fr", "A", "U", "R", "k", "hp", "B", "D", "FrD", "Ic", "tau", "F", "hs",
};

CallOutcome callUniformFlow(const ChannelValues& channel, double h, UniformFlowValues& out) {
    FieldPort port(QUOSTEL_FIELDS);
    serveChannel(port, channel);
    port.setNumber(IDC_H, h);
    const CommandEnd end = runUniformFlowCommand(port, QuostelOutputs{true, false});
    const CallOutcome outcome = outcomeOf(port, end);
    if (!outcome.refused) resultsOf(port, inputOf(channel, h), out);
    return outcome;
}

CallOutcome callNormalDepth(const ChannelValues& channel, double Q, double& h) {
    FieldPort port(QUOSTEL_FIELDS);
    serveChannel(port, channel);
    port.setNumber(IDC_Q_GIVEN, Q);
    const CommandEnd end = runSolveCommand(port, UnknownInput::Depth, QuostelOutputs{false, true});
    const CallOutcome outcome = outcomeOf(port, end);
    h = outcome.refused ? 0.0 : writtenValue(port, IDC_H);
    return outcome;
}

CallOutcome callSolve(const ChannelValues& channel, UnknownInput unknown, double Q, const double* h,
                      SolvedValues& out) {
    FieldPort port(QUOSTEL_FIELDS);
    serveChannel(port, channel);
    if (h != nullptr) port.setNumber(IDC_H, *h);
    port.setNumber(IDC_Q_GIVEN, Q);
    const CommandEnd end = runSolveCommand(port, unknown, QuostelOutputs{true, true});
    const CallOutcome outcome = outcomeOf(port, end);
    if (outcome.refused) return outcome;
    out.value = writtenValue(port, controlOf(unknown));
    out.input = withUnknown(inputOf(channel, h != nullptr ? *h : 0.0), unknown, out.value);
    resultsOf(port, out.input, out.results);
    return outcome;
}
