// pelvarin [NAME=TEXT ...] --sweep NAME=FROM:TO:STEP [--svg OUT.svg]
// [--threads N]: the summary of one reach for every value of one field
// (Q hu kst Iso bso m n beta) as CSV on standard output (backwater/sweep.h),
// and with --svg its picture against the swept value. No report file; the
// fields file, Pa, l and wsp are not needed. A usage error (a bad range, a
// field that cannot be swept, a step that does not advance, an unknown
// field) ends it with status 2 before anything is computed.
#pragma once

// Whether the arguments ask for a sweep (an argument --sweep).
bool asksForSweep(int argc, char** argv);

int runSweepConsole(int argc, char** argv);
