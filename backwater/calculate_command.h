// The Calculate command of Pelvarin: read and check the eleven inputs, test
// the report name, compute the backwater, write the report.
#pragma once

#include "backwater/backwater.h"
#include "dialog/dialog_port.h"
#include "dialog/field_reader.h"

// Reads the inputs in the order bso, m, n, Q, kst, Iso, beta, l, hu, wsp, Pa,
// each right before its test, into `in`. The first failing test shows its
// message and answers false; a high kst or Iso shows a warning and goes on.
bool readBackwaterInput(FieldReader& r, BackwaterInput& in);

// The storage of a command: its inputs, its results with the profile table,
// and the 1 m marches. The front end reserves it for the program's whole run
// (it is far too large for a stack); after a command that ran to its end it
// holds what the outputs beyond the report read.
struct BackwaterRun {
    BackwaterInput input;
    BackwaterResult result;
    BackwaterMarches marches;
};

// Computes the inputs that readBackwaterInput read into run.input. Where
// the results pass the range of a double (inputs far beyond any channel),
// refuses with the message of the field to blame and answers false. A
// summary (computeBackwater) refuses what the full extent refuses.
bool computeCheckedBackwater(FieldReader& reader, BackwaterRun& run, MarchExtent extent = MarchExtent::Full);

// The whole command behind "&Calculate", in the storage `run`. The inputs are
// read in the order bso, m, n, Q, kst, Iso, beta, l, hu, wsp, Pa, each right
// before its test; the first failing test shows its message and ends the
// command without touching any file. The success message is shown while the
// report is still open; its closing lines follow once the message is
// dismissed.
CommandEnd runCalculateCommand(DialogPort& dialog, BackwaterRun& run);

// The text of a warning, as the command shows it.
const char* backwaterWarningText(BackwaterWarning warning);
