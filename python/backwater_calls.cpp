#include "python/backwater_calls.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "backwater/backwater_outputs.h"
#include "backwater/pelvarin_fields.h"
#include "backwater/pelvarin_messages.h"
#include "backwater/report_file.h"
#include "checks/channel_checks.h"
#include "core/specific_force.h"
#include "core/standard_step.h"
#include "python/field_port.h"
#include "python/private_folder.h"

using namespace pelvarin_text;

namespace {

// The fields of the messages that do not concern the field read last: the
// section without area is refused after the count of profiles, results
// beyond the range of numbers after the computation.
constexpr MessageField MESSAGE_FIELDS[] = {
    {CHECK_BSO, "bso"},   {CHECK_M, "m"},     {CHECK_N, "n"},     {CHECK_Q, "Q"},
    {CHECK_KST, "kst"},   {CHECK_ISO, "Iso"}, {CHECK_BETA, "beta"}, {CHECK_L, "l"},
    {CHECK_HU, "hu"},     {CHECK_WSP, "wsp"}, {CHECK_PA, "Pa"},   {FILE_EXISTS, "file"},
    {FILE_NOT_CREATED, "file"}, {TRAILER_NOT_WRITTEN, "file"},
};
constexpr int MESSAGE_FIELD_COUNT = static_cast<int>(sizeof MESSAGE_FIELDS / sizeof MESSAGE_FIELDS[0]);

// The report is gathered in one block of the command's: one command at a
// time.
std::mutex commandLock;

CallOutcome outcomeOf(const FieldPort& port, CommandEnd end) {
    return callOutcome(port, end, MESSAGE_FIELDS, MESSAGE_FIELD_COUNT, CAPTION_WARNING);
}

void serveInputs(FieldPort& port, const BackwaterValues& v) {
    port.setNumber(IDC_BSO, v.channel.bso);
    port.setNumber(IDC_M, v.channel.m);
    port.setNumber(IDC_N, v.channel.n);
    port.setNumber(IDC_Q, v.Q);
    port.setNumber(IDC_KST, v.channel.kst);
    port.setNumber(IDC_ISO, v.channel.Iso);
    port.setNumber(IDC_BETA, v.beta);
    port.setNumber(IDC_L, v.l);
    port.setNumber(IDC_HU, v.hu);
    port.setNumber(IDC_WSP, v.wsp);
    port.setInteger(IDC_PA, v.Pa);
}

// Pelvarin's reading and checks of the channel, Q, beta and a depth h in
// its hu field, the other fields given values they accept; the refusal of
// hu named h.
CallOutcome readChannelAt(const ChannelValues& channel, double Q, double h, double beta, BackwaterInput& in) {
    FieldPort port(PELVARIN_FIELDS);
    serveInputs(port, {channel, Q, beta, 1.0, h, 1.0, 1});
    FieldReader reader(port, CHECK_CAPTIONS);
    in = BackwaterInput{};
    const bool accepted = readBackwaterInput(reader, in);
    CallOutcome outcome = outcomeOf(port, accepted ? CommandEnd::Completed : CommandEnd::Stopped);
    renameField(outcome, "hu", "h");
    return outcome;
}

Channel channelOf(const BackwaterInput& in) {
    Channel channel{};
    channel.section = in.section;
    channel.Q = in.Q;
    channel.kst = in.kst;
    channel.Iso = in.Iso;
    return channel;
}

// The report's name in `folder`, as field text.
void reportText(const PrivateFolder& folder, char (&text)[FIELD_BUFFER_SIZE]) {
    std::snprintf(text, sizeof text, "%s/r", folder.path);
}

// Runs the command with the report's name in a new private folder; the
// report is removed again, after `bytes` has had its bytes.
CallOutcome runInPrivateFolder(FieldPort& port, BackwaterRun& run, std::string& bytes) {
    PrivateFolder folder;
    if (!makePrivateFolder(folder)) return refusedCall(FILE_NOT_CREATED, "file");
    char text[FIELD_BUFFER_SIZE];
    reportText(folder, text);
    port.setText(IDC_FILE, text, static_cast<int>(std::strlen(text)));
    char name[REPORT_NAME_SIZE];
    composeReportName(text, name);

    CallOutcome outcome;
    {
        const std::lock_guard<std::mutex> one(commandLock);
        outcome = outcomeOf(port, runCalculateCommand(port, run));
    }
    if (!outcome.refused) {
        std::FILE* file = std::fopen(name, "rb");
        if (file == nullptr) {
            outcome = refusedCall(FILE_NOT_CREATED, "file");
        } else {
            char block[1 << 16];
            std::size_t n = 0;
            while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, n);
            if (std::ferror(file)) outcome = refusedCall(FILE_NOT_CREATED, "file");
            std::fclose(file);
        }
    }
    removePrivateFolder(folder, name);
    return outcome;
}

}  // namespace

CallOutcome callCriticalDepth(const ChannelValues& channel, double Q, double beta, double& hb, bool& found) {
    BackwaterInput in;
    const CallOutcome outcome = readChannelAt(channel, Q, 1.0, beta, in);
    if (outcome.refused) return outcome;
    // The normal depth enters only the branch's mild and steep, not hb.
    const FlowBranch branch = flowBranch(channelOf(in), in.beta, 0.0);
    hb = branch.hb;
    found = branch.hbFound;
    CallOutcome told = outcome;
    if (in.beta > 0.0 && !found && told.warningCount < MAX_CALL_WARNINGS) {
        std::snprintf(told.warnings[told.warningCount++], PORT_MESSAGE_SIZE, "%s", WARN_HGR_OUTSIDE);
    }
    return told;
}

CallOutcome callSpecificForce(const ChannelValues& channel, double Q, double h, double beta, double& F) {
    BackwaterInput in;
    const CallOutcome outcome = readChannelAt(channel, Q, h, beta, in);
    if (!outcome.refused) F = specificForce(channelOf(in), in.beta, in.hu);
    return outcome;
}

CallOutcome callSequentDepth(const ChannelValues& channel, double Q, double h, double beta, double& h2,
                             bool& exists) {
    BackwaterInput in;
    CallOutcome outcome = readChannelAt(channel, Q, h, beta, in);
    if (outcome.refused) return outcome;
    // A jump needs a discharge and the momentum it carries.
    if (!(in.Q > 0.0)) return refusedCall(CHECK_Q, "Q");
    if (!(in.beta > 0.0)) return refusedCall(CHECK_BETA, "beta");
    const FlowBranch branch = flowBranch(channelOf(in), in.beta, 0.0);
    exists = branch.hbFound && in.hu != branch.hb;
    h2 = exists ? sequentDepth(channelOf(in), in.beta, in.hu, branch.hb) : 0.0;
    if (!branch.hbFound && outcome.warningCount < MAX_CALL_WARNINGS) {
        std::snprintf(outcome.warnings[outcome.warningCount++], PORT_MESSAGE_SIZE, "%s", WARN_HGR_OUTSIDE);
    }
    return outcome;
}

CallOutcome callProfile(const BackwaterValues& values, BackwaterRun& run, MarchExtent extent) {
    FieldPort port(PELVARIN_FIELDS);
    serveInputs(port, values);
    // The command's reading and checks of the eleven inputs and its checked
    // computation, without the report: nothing shared, no file.
    FieldReader reader(port, CHECK_CAPTIONS);
    run.input = BackwaterInput{};
    const bool computed = readBackwaterInput(reader, run.input) && computeCheckedBackwater(reader, run, extent);
    return outcomeOf(port, computed ? CommandEnd::Completed : CommandEnd::Stopped);
}

CallOutcome callReport(const NamedText* texts, int count, std::string& bytes, const char*& unknownName,
                       BackwaterRun& run) {
    FieldPort port(PELVARIN_FIELDS);
    unknownName = nullptr;
    for (int i = 0; i < count; ++i) {
        const NamedText& t = texts[i];
        const Field* field = fieldNamed(PELVARIN_FIELDS, t.name, std::strlen(t.name), FieldRole::Input);
        if (field == nullptr || field->controlId == IDC_FILE) {
            unknownName = t.name;
            return CallOutcome{};
        }
        port.setText(field->controlId, t.text, t.length);
    }
    return runInPrivateFolder(port, run, bytes);
}

ProfileSummary profileSummary(const BackwaterRun& run) {
    const BackwaterResult& r = run.result;
    ProfileSummary s{};
    s.hn = r.hn;
    s.hgr = r.hgr;
    s.hb = r.branch.hb;
    s.profile = profileTypeName(r.profile);
    s.kind = lengthKindName(r.kind);
    s.length = r.length;
    BackwaterWarning warnings[MAX_BACKWATER_WARNINGS];
    s.warningCount = backwaterWarnings(run.input, r, warnings);
    for (int i = 0; i < s.warningCount; ++i) s.warnings[i] = backwaterWarningText(warnings[i]);
    s.downstream = marchedDownstream(r);
    s.downstreamLength = r.downstreamLength;
    s.jump = r.jump.located;
    s.jumpStation = s.downstream ? -r.jump.station : r.jump.station;
    s.jumpH1 = r.jump.h1;
    s.jumpH2 = r.jump.h2;
    return s;
}

void marchColumns(const BackwaterRun& run, double* const (&columns)[7]) {
    for (int j = 0; j < MARCH_STATION_COUNT; ++j) {
        const MarchStation s = marchStation(run, j);
        const double values[7] = {s.x, s.h, s.wsp, s.zs, s.A, s.v, s.hE};
        for (int c = 0; c < 7; ++c) columns[c][j] = values[c];
    }
}
