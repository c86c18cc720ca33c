#include "calculator/uniform_flow_command.h"

#include <cmath>
#include <cstdio>

#include "calculator/extra_results.h"
#include "calculator/quostel_fields.h"
#include "calculator/quostel_messages.h"
#include "calculator/result_format.h"
#include "checks/channel_checks.h"
#include "core/depth_solvers.h"

using namespace quostel_text;

namespace {

// The discharge of a value found for a given discharge differs from it by
// at most this, relatively: a value within 1e-7 of itself below the root
// carries some 2e-7 less.
constexpr double DISCHARGE_TOLERANCE = 1e-6;

// A field of the channel: its control, its test and where its value goes.
bool acceptBedWidth(FieldReader& r, double bso) {
    if (!(bso > 0.0 && bso <= BED_WIDTH_MAX)) return r.refuse(CHECK_BSO);
    return true;
}

bool acceptDepth(FieldReader& r, double h) {
    if (!(h > 0.0 && h <= DEPTH_MAX)) return r.refuse(CHECK_H);
    return true;
}

// Whether `field` of `in` is the unknown.
bool isUnknown(UnknownInput unknown, UnknownInput field) {
    return unknown == field || (unknown == UnknownInput::BothBanks && (field == UnknownInput::RightBank || field == UnknownInput::LeftBank));
}

// The test of the field that holds the unknown, for its value found.
bool acceptFound(FieldReader& r, UnknownInput unknown, const UniformFlowInput& in) {
    switch (unknown) {
        case UnknownInput::Depth: return acceptDepth(r, in.h);
        case UnknownInput::BedWidth: return acceptBedWidth(r, in.section.bso);
        case UnknownInput::RightBank: return acceptBankSlope(r, in.section.m, CHECK_M);
        case UnknownInput::LeftBank: return acceptBankSlope(r, in.section.n, CHECK_N);
        case UnknownInput::BothBanks: return acceptBankSlope(r, in.section.m, CHECK_M);
        case UnknownInput::Roughness: return acceptRoughness(r, in.kst);
        case UnknownInput::Slope: return acceptSlope(r, in.Iso);
    }
    return false;
}

// The field's message for a value beyond its range.
const char* rangeMessage(UnknownInput unknown) {
    switch (unknown) {
        case UnknownInput::Depth: return CHECK_H;
        case UnknownInput::BedWidth: return CHECK_BSO;
        case UnknownInput::RightBank:
        case UnknownInput::BothBanks: return CHECK_M;
        case UnknownInput::LeftBank: return CHECK_N;
        case UnknownInput::Roughness: return CHECK_KST;
        case UnknownInput::Slope: return CHECK_ISO;
    }
    return CHECK_Q;
}

const char* noValueMessage(UnknownInput unknown) {
    switch (unknown) {
        case UnknownInput::Depth: return NO_DEPTH;
        case UnknownInput::BedWidth: return NO_BED_WIDTH;
        case UnknownInput::RightBank: return NO_RIGHT_BANK;
        case UnknownInput::LeftBank: return NO_LEFT_BANK;
        case UnknownInput::BothBanks: return NO_BANKS;
        case UnknownInput::Roughness: return NO_ROUGHNESS;
        case UnknownInput::Slope: return NO_SLOPE;
    }
    return CHECK_Q;
}

// A result beyond the range of a double (a section of 1e-300 m, whose
// conveyance overflows) or without a value (0 / 0) is shown as having none.
void writeValue(DialogPort& dialog, int controlId, double value) {
    if (!std::isfinite(value)) {
        dialog.writeField(controlId, NO_RESULT);
        return;
    }
    char text[RESULT_TEXT_SIZE];
    formatResultValue(value, text);
    dialog.writeField(controlId, text);
}

// The eleven results in their order, the extra results where asked for,
// then the warning for a critical depth the solver could not find.
void showResults(DialogPort& dialog, FieldReader& reader, const UniformFlowInput& in, QuostelOutputs outputs) {
    const UniformFlowResult r = computeUniformFlow(in);
    struct Shown {
        int controlId;
        double value;
    };
    const Shown shown[] = {
        {IDC_A, r.A},     {IDC_U, r.U},     {IDC_R, r.R},   {IDC_HE, r.hE}, {IDC_V, r.v},  {IDC_Q, r.Q},
        {IDC_HGR, r.hgr}, {IDC_HEM, r.hEm}, {IDC_FR, r.Fr}, {IDC_K, r.k},   {IDC_HP, r.hp},
    };
    for (const Shown& s : shown) writeValue(dialog, s.controlId, s.value);

    if (outputs.extra) {
        const ExtraResults e = computeExtraResults(in, r);
        const Shown extra[] = {{IDC_B, e.B}, {IDC_D, e.D}, {IDC_FRD, e.FrD}, {IDC_IC, e.Ic},
                               {IDC_TAU, e.tau}, {IDC_F, e.F}, {IDC_HS, e.hs}};
        for (const Shown& s : extra) {
            const bool none = (s.controlId == IDC_IC && !e.IcFound) || (s.controlId == IDC_HS && !e.hsFound);
            if (none) {
                dialog.writeField(s.controlId, NO_RESULT);
            } else {
                writeValue(dialog, s.controlId, s.value);
            }
        }
    }

    // The solver cannot tell a critical depth outside its bracket from one
    // near DEPTH_BRACKET_HIGH; the values stay shown, but the user is told.
    if (!criticalDepthInBracket(in.section, r.Q)) reader.warn(WARN_HGR_OUTSIDE);
}

// The fields a command leaves out: those of its unknown.
struct LeftOut {
    bool bso, m, n, kst, Iso, h;
};

LeftOut leftOutBy(UnknownInput unknown) {
    return {isUnknown(unknown, UnknownInput::BedWidth), isUnknown(unknown, UnknownInput::RightBank),
            isUnknown(unknown, UnknownInput::LeftBank), isUnknown(unknown, UnknownInput::Roughness),
            isUnknown(unknown, UnknownInput::Slope),    isUnknown(unknown, UnknownInput::Depth)};
}

// The fields in their order, each read right before its test.
bool readFields(FieldReader& r, LeftOut out, UniformFlowInput& in) {
    if (!out.bso) {
        in.section.bso = r.decimal(IDC_BSO);
        if (!acceptBedWidth(r, in.section.bso)) return false;
    }
    if (!out.m) {
        in.section.m = r.decimal(IDC_M);
        if (!acceptBankSlope(r, in.section.m, CHECK_M)) return false;
    }
    if (!out.n) {
        in.section.n = r.decimal(IDC_N);
        if (!acceptBankSlope(r, in.section.n, CHECK_N)) return false;
    }
    if (!out.kst) {
        in.kst = r.decimal(IDC_KST);
        if (!acceptRoughness(r, in.kst)) return false;
    }
    if (!out.Iso) {
        in.Iso = r.decimal(IDC_ISO);
        if (!acceptSlope(r, in.Iso)) return false;
    }
    if (!out.h) {
        in.h = r.decimal(IDC_H);
        if (!acceptDepth(r, in.h)) return false;
    }
    return true;
}

}  // namespace

bool readInputsBut(FieldReader& r, UnknownInput unknown, UniformFlowInput& in) {
    return readFields(r, leftOutBy(unknown), in);
}

bool readUniformFlowInput(FieldReader& r, UniformFlowInput& in) {
    return readFields(r, LeftOut{}, in);
}

CommandEnd runUniformFlowCommand(DialogPort& dialog) {
    return runUniformFlowCommand(dialog, QuostelOutputs{false, false});
}

CommandEnd runUniformFlowCommand(DialogPort& dialog, QuostelOutputs outputs) {
    FieldReader reader(dialog, CHECK_CAPTIONS);
    UniformFlowInput in{};
    if (!readUniformFlowInput(reader, in)) return CommandEnd::Stopped;
    showResults(dialog, reader, in, outputs);
    return CommandEnd::Completed;
}

CommandEnd runSolveCommand(DialogPort& dialog, UnknownInput unknown, QuostelOutputs outputs) {
    FieldReader reader(dialog, CHECK_CAPTIONS);
    UniformFlowInput in{};
    if (!readInputsBut(reader, unknown, in)) return CommandEnd::Stopped;
    const double Q = reader.decimal(IDC_Q_GIVEN);
    if (!(Q > 0.0)) {
        reader.refuse(CHECK_Q);
        return CommandEnd::Stopped;
    }
    const Solution solution = solveForDischarge(in, unknown, Q);
    switch (solution.outcome) {
        case SolveOutcome::Found: break;
        case SolveOutcome::AboveRange:
            // Deeper than the depth field accepts: told as a warning, as
            // the depth was asked for and not given.
            if (unknown == UnknownInput::Depth) {
                reader.warn(WARN_DEPTH_OVER_MAX);
            } else {
                reader.refuse(rangeMessage(unknown));
            }
            return CommandEnd::Stopped;
        case SolveOutcome::BelowRange: reader.refuse(rangeMessage(unknown)); return CommandEnd::Stopped;
        case SolveOutcome::NoValue: reader.warn(noValueMessage(unknown)); return CommandEnd::Stopped;
    }
    in = withUnknown(in, unknown, solution.value);
    if (!acceptFound(reader, unknown, in)) return CommandEnd::Stopped;
    // A discharge so small that the value cannot be resolved (the discharge
    // of a depth near the smallest double underflows) is refused rather than
    // shown with a discharge that differs from it.
    if (!(std::fabs(uniformDischarge(in, in.h) - Q) <= DISCHARGE_TOLERANCE * Q)) {
        reader.refuse(CHECK_Q);
        return CommandEnd::Stopped;
    }

    struct Solved {
        UnknownInput field;
        int controlId;
        double value;
    };
    const Solved solved[] = {
        {UnknownInput::Depth, IDC_H, in.h},           {UnknownInput::BedWidth, IDC_BSO, in.section.bso},
        {UnknownInput::RightBank, IDC_M, in.section.m}, {UnknownInput::LeftBank, IDC_N, in.section.n},
        {UnknownInput::Roughness, IDC_KST, in.kst},   {UnknownInput::Slope, IDC_ISO, in.Iso},
    };
    for (const Solved& s : solved) {
        if (!isUnknown(unknown, s.field)) continue;
        if (outputs.fullDigits) {
            char text[RESULT_TEXT_SIZE];
            std::snprintf(text, sizeof text, "%.17g", s.value);
            dialog.writeField(s.controlId, text);
        } else {
            writeValue(dialog, s.controlId, s.value);
        }
    }
    showResults(dialog, reader, in, outputs);
    return CommandEnd::Completed;
}

CommandEnd runRatingTableCommand(DialogPort& dialog, const ValueRange& range, bool byDischarge,
                                 QuostelOutputs outputs, std::FILE* out) {
    FieldReader reader(dialog, CHECK_CAPTIONS);
    UniformFlowInput channel{};
    if (!readInputsBut(reader, UnknownInput::Depth, channel)) return CommandEnd::Stopped;
    const bool outside = byDischarge ? writeDischargeTable(out, channel, range, outputs.extra)
                                     : writeRatingTable(out, channel, range, outputs.extra);
    if (outside) reader.warn(WARN_HGR_OUTSIDE);
    return CommandEnd::Completed;
}
