#include "backwater/calculate_command.h"

#include <cmath>
#include <initializer_list>

#include "backwater/backwater.h"
#include "backwater/backwater_outputs.h"
#include "backwater/pelvarin_fields.h"
#include "backwater/pelvarin_messages.h"
#include "backwater/report_file.h"
#include "checks/channel_checks.h"
#include "core/section.h"
#include "dialog/field_reader.h"

using namespace pelvarin_text;

namespace {

// Limits of Pelvarin's own inputs.
constexpr double BETA_MAX = 1.5;       // [-]
constexpr double SPACING_MAX = 1000.0;  // l [m]

bool allFinite(std::initializer_list<double> values) {
    for (double value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

// Whether every number the outputs show is finite: the report's results and
// profile rows, the summary's depths and each station of the 1 m march in
// the CSV (the picture leaves out what it cannot draw).
bool resultsFinite(const BackwaterRun& run) {
    const BackwaterInput& in = run.input;
    const BackwaterResult& r = run.result;
    if (!allFinite({r.hn, r.An, r.Un, r.Rn, r.vn, r.hEn, r.hgr, r.hemin, r.Fr, r.branch.hb})) return false;
    if (r.jump.located && !allFinite({r.jump.h1, r.jump.h2})) return false;
    // The rows: above a depth of 0 (at 0 the velocity Q / A is none) the
    // area and the perimeter grow with the depth and the velocity falls, so
    // they are largest at the deepest row and at the shallowest; the radius
    // A / U stays below 1.5 h. So the rows are finite where their depths
    // and levels are, with the area and the perimeter at the deepest and
    // the velocity at the shallowest.
    if (r.profiles.count > 0) {
        double hLow = r.profiles.hp[0];
        double hHigh = hLow;
        for (int i = 0; i < r.profiles.count; ++i) {
            const double h = r.profiles.hp[i];
            if (!(h > 0.0 && std::isfinite(h) && std::isfinite(r.profiles.wsp[i]))) return false;
            hLow = h < hLow ? h : hLow;
            hHigh = h > hHigh ? h : hHigh;
        }
        if (!allFinite({wettedArea(in.section, hHigh), wettedPerimeter(in.section, hHigh),
                        in.Q / wettedArea(in.section, hLow)})) {
            return false;
        }
    }
    // The stations of the 1 m march, by the same argument: their depths are
    // the march's (hn past a jump), the bed is a straight line between its
    // levels at the first and the last station, and every level and energy
    // level is the bed plus at most the deepest depth and the largest
    // velocity head, that of the shallowest station. So the stations are
    // finite where their depths are, the stations at both ends, the deepest
    // and the shallowest are, and that largest sum is. Stations a summary
    // left out lie within the bounds it proved: they count as the last
    // station at either bound.
    const bool downstream = marchedDownstream(r);
    const double* depth = downstream ? run.marches.downstream.depth : run.marches.upstream.depth;
    const int computed = downstream ? r.downstreamStations : r.upstreamStations;
    const int known = r.jump.located ? FINE_STEP_COUNT : computed;
    const int lastX = downstream ? -(FINE_STEP_COUNT - 1) : FINE_STEP_COUNT - 1;
    const auto depthAt = [&](int j) { return r.jump.located && j > r.jump.station ? r.hn : depth[j]; };
    int low = 0, high = 0;
    for (int j = 0; j < known; ++j) {
        const double h = depthAt(j);
        if (!(h > 0.0 && std::isfinite(h))) return false;
        low = h < depthAt(low) ? j : low;
        high = h > depthAt(high) ? j : high;
    }
    MarchStation deepest = marchStation(run, high), shallowest = marchStation(run, low);
    MarchStation last = marchStation(run, known - 1);
    if (known < FINE_STEP_COUNT) {
        const DepthBounds rest = r.upstreamRest;
        if (!(rest.low > 0.0 && rest.high >= rest.low && std::isfinite(rest.high))) return false;
        const MarchStation restLow = marchStationAt(in, lastX, rest.low);
        const MarchStation restHigh = marchStationAt(in, lastX, rest.high);
        if (!allFinite({restLow.wsp, restLow.A, restLow.v, restLow.hE})) return false;
        last = restHigh;
        if (rest.low < shallowest.h) shallowest = restLow;
        if (rest.high > deepest.h) deepest = restHigh;
    }
    const MarchStation first = marchStation(run, 0);
    for (const MarchStation& s : {first, last, deepest, shallowest}) {
        if (!allFinite({s.h, s.wsp, s.zs, s.A, s.v, s.hE})) return false;
    }
    const double head = shallowest.hE - shallowest.wsp;
    const double bed = std::fabs(first.zs) > std::fabs(last.zs) ? std::fabs(first.zs) : std::fabs(last.zs);
    return std::isfinite(bed + deepest.h + std::fabs(head));
}

// Beyond the values of any channel, the fields that can carry the results
// past the range of a double: a section narrower than a slot of 1 mm (its
// area at a depth of 1 m), a discharge beyond a thousand times the largest
// flood measured, a roughness kst below 1 (Strickler's tables end near 10),
// a control depth below 1 mm.
constexpr double AREA_AT_1_M_ABSURD = 0.001;  // [m^2]
constexpr double DISCHARGE_ABSURD = 1e9;      // [m^3/s]
constexpr double KST_ABSURD = 1.0;            // [m^(1/3)/s]
constexpr double DEPTH_ABSURD = 0.001;        // hu [m]

// The message of a run whose results cannot be represented: that of the
// first field, in the order of reading, whose value lies beyond any
// channel; where none does, that of the discharge, which enters every
// velocity head and friction slope.
const char* unrepresentableMessage(const BackwaterInput& in) {
    if (wettedArea(in.section, 1.0) < AREA_AT_1_M_ABSURD) return CHECK_BSO;
    if (in.Q > DISCHARGE_ABSURD) return CHECK_Q;
    if (in.kst < KST_ABSURD) return CHECK_KST;
    if (in.hu < DEPTH_ABSURD) return CHECK_HU;
    return CHECK_Q;
}

}  // namespace

const char* backwaterWarningText(BackwaterWarning w) {
    switch (w) {
        case BackwaterWarning::NormalDepthOutside: return WARN_HN_OUTSIDE;
        case BackwaterWarning::CriticalDepthOutside: return WARN_HGR_OUTSIDE;
        case BackwaterWarning::Supercritical: return WARN_SUPERCRITICAL;
        case BackwaterWarning::JumpAtUpperEnd: return WARN_JUMP_AT_UPPER_END;
        case BackwaterWarning::JumpBelowControl: return WARN_JUMP_BELOW_CONTROL;
        case BackwaterWarning::CriticalDepthAssumed: return WARN_CRITICAL_ASSUMED;
        case BackwaterWarning::LengthBeyondMarch: return WARN_LENGTH_BEYOND_MARCH;
        case BackwaterWarning::DrownedJump: return WARN_DROWNED_JUMP;
        case BackwaterWarning::DownstreamBeyondMarch: return WARN_DOWNSTREAM_BEYOND_MARCH;
    }
    return "";
}

bool readBackwaterInput(FieldReader& r, BackwaterInput& in) {
    in.section.bso = r.decimal(IDC_BSO);
    if (!(in.section.bso >= 0.0 && in.section.bso <= BED_WIDTH_MAX)) return r.refuse(CHECK_BSO);
    if (!readBankSlopes(r, IDC_M, IDC_N, in.section.m, in.section.n)) return false;
    in.Q = r.decimal(IDC_Q);
    if (!(in.Q >= 0.0)) return r.refuse(CHECK_Q);
    if (!readRoughnessAndSlope(r, IDC_KST, IDC_ISO, in.kst, in.Iso)) return false;
    in.beta = r.decimal(IDC_BETA);
    if (!(in.beta >= 0.0 && in.beta <= BETA_MAX)) return r.refuse(CHECK_BETA);
    in.l = r.decimal(IDC_L);
    if (!(in.l > 0.0 && in.l <= SPACING_MAX)) return r.refuse(CHECK_L);
    in.hu = r.decimal(IDC_HU);
    if (!(in.hu > 0.0 && in.hu <= DEPTH_MAX)) return r.refuse(CHECK_HU);
    in.wsp = r.decimal(IDC_WSP);
    if (!(in.wsp > 0.0)) return r.refuse(CHECK_WSP, CAPTION_QUESTION);
    in.Pa = r.integer(IDC_PA);
    // More profiles than the table holds are refused like a count of 0.
    if (in.Pa == 0 || in.Pa > PROFILE_CAPACITY) return r.refuse(CHECK_PA);
    // A section without bed width and with vertical walls has no area. Tested
    // after every single field, so that each field keeps its own message.
    if (in.section.bso == 0.0 && in.section.m == 0.0 && in.section.n == 0.0) return r.refuse(CHECK_BSO);
    return true;
}

bool computeCheckedBackwater(FieldReader& reader, BackwaterRun& run, MarchExtent extent) {
    computeBackwater(run.input, run.marches, run.result, extent);
    // Inputs far beyond any channel (a discharge of 1e300, a kst of 1e-300)
    // carry velocity heads or friction slopes past the range of a double:
    // refused with their field's message rather than shown as numbers.
    if (!resultsFinite(run)) return reader.refuse(unrepresentableMessage(run.input));
    return true;
}

CommandEnd runCalculateCommand(DialogPort& dialog, BackwaterRun& run) {
    FieldReader reader(dialog, CHECK_CAPTIONS);
    BackwaterInput& in = run.input;
    in = BackwaterInput{};
    if (!readBackwaterInput(reader, in)) return CommandEnd::Stopped;

    char name[REPORT_NAME_SIZE];
    composeReportName(reader.text(IDC_FILE), name);
    if (reportFileExists(name)) {
        dialog.showMessage(FILE_EXISTS, CAPTION_ERROR);
        return CommandEnd::Stopped;
    }

    BackwaterResult& result = run.result;
    if (!computeCheckedBackwater(reader, run)) return CommandEnd::Stopped;

    ReportStream report;
    switch (createReportFile(name, report)) {
        case CreateOutcome::Created: break;
        case CreateOutcome::NameTaken: dialog.showMessage(FILE_EXISTS, CAPTION_ERROR); return CommandEnd::Stopped;
        case CreateOutcome::CannotCreate:
            dialog.showMessage(FILE_NOT_CREATED, CAPTION_FILE_ERROR);
            return CommandEnd::Stopped;
    }
    writeReportBody(report, in, result);
    if (!reportWritten(report)) {
        discardReportFile(report);
        dialog.showMessage(FILE_NOT_CREATED, CAPTION_FILE_ERROR);
        return CommandEnd::Stopped;
    }

    // The report shows what was computed; where that means little, the user
    // is told before the success message.
    BackwaterWarning warnings[MAX_BACKWATER_WARNINGS];
    const int warningCount = backwaterWarnings(in, result, warnings);
    for (int i = 0; i < warningCount; ++i) reader.warn(backwaterWarningText(warnings[i]));

    dialog.showMessage(FILE_CREATED, CAPTION_INFO);
    // The user has been told the report exists: whatever happens to its
    // closing lines, the file stays.
    if (!finishReportFile(report)) {
        dialog.showMessage(TRAILER_NOT_WRITTEN, CAPTION_FILE_ERROR);
        return CommandEnd::Stopped;
    }
    return CommandEnd::Completed;
}
