// The Calculate command of Quostel: read and check the six inputs, compute
// uniform flow, write the eleven results. Beside it, the console's commands:
// the same channel solved for any one unknown from a given discharge, and
// the rating table.
#pragma once

#include <cstdio>

#include "calculator/rating_table.h"
#include "calculator/solve_unknown.h"
#include "calculator/uniform_flow.h"
#include "dialog/dialog_port.h"
#include "dialog/field_reader.h"

// Reads the inputs in the order bso, m, n, kst, Iso, h, each right before its
// test, into `in`: all six, or all but the field (or fields) of `unknown`
// (Depth: the channel alone). The first failing test shows its message and
// answers false; a high kst or Iso shows a warning and goes on.
bool readUniformFlowInput(FieldReader& r, UniformFlowInput& in);
bool readInputsBut(FieldReader& r, UnknownInput unknown, UniformFlowInput& in);

// The whole command behind "&Calculate". A command that ends at a check
// writes no result field, so the fields keep the results of the last
// complete command.
CommandEnd runUniformFlowCommand(DialogPort& dialog);

// What the console's commands write beyond the window's eleven results.
struct QuostelOutputs {
    bool extra;       // the results of ExtraResults, after the eleven ("-" where one has no value)
    bool fullDigits;  // the solved value with 17 significant digits, not 5
};

// The window's command, with the console's outputs.
CommandEnd runUniformFlowCommand(DialogPort& dialog, QuostelOutputs outputs);

// The console's solving command: the inputs but the unknown's field, in
// their order, then a given discharge Q (control IDC_Q_GIVEN, "Bitte Eingabe
// Q kontrollieren" unless above 0). Writes the value of the unknown (into its
// field) that carries Q, then the results for it. A value beyond its field's
// range gets that field's message (for the depth above 1000 m "Wassertiefe
// ueber 1000 m"); a discharge that no value carries, as one in the jump at
// the steep-slope limit, "Kein Wert von NAME liefert Q"; a discharge too
// small for the depth to be found to a ten-millionth the Q message. The
// solved kst or Iso gets the warnings of its field.
CommandEnd runSolveCommand(DialogPort& dialog, UnknownInput unknown, QuostelOutputs outputs);

// The console's rating table: the channel, then the table of `range` to
// `out` (with the extra results' columns for outputs.extra), by depth or,
// where `byDischarge`, by discharge, and the warning for critical depths
// outside the solver's bracket once after it where some row has one.
CommandEnd runRatingTableCommand(DialogPort& dialog, const ValueRange& range, bool byDischarge,
                                 QuostelOutputs outputs, std::FILE* out);
