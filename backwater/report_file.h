// The report file of a backwater computation: its name, the test that never
// touches an existing file, its creation and its bytes.
//
// The report is single-byte Windows-1252 text with CR LF line ends, no
// byte-order mark and no line end after its last line. It is written through
// a binary stream and every line end is written as CR LF here, so the bytes
// are the same on every platform.
#pragma once

#include <cstdio>

#include "backwater/backwater.h"
#include "text/fixed_format.h"
#include "backwater/new_file.h"

// Longest report name: 49 characters of field text, ".txt" and the NUL.
constexpr int REPORT_NAME_SIZE = 49 + 4 + 1;

struct ReportStream {
    std::FILE* file;
    char name[REPORT_NAME_SIZE];
};

// The field text followed by ".txt" (always appended; an empty text gives ".txt").
void composeReportName(const char* fieldText, char (&name)[REPORT_NAME_SIZE]);

// Whether `name` can be opened for reading as a regular file (see
// regularFileExists).
bool reportFileExists(const char* name);

// Creates the file `name` for writing, exclusively (see createNewFile): an
// existing file is never opened, so it cannot be emptied.
CreateOutcome createReportFile(const char* name, ReportStream& stream);

// The format of a profile row (its "\n" written as CR LF), and the room a
// row needs: eight numbers of up to FIXED_TEXT_SIZE characters and its text.
constexpr const char* PROFILE_ROW_FORMAT = "\nh%3d: \t%7.1f \t%5.2f \t %5.2f \t %5.1f \t %5.1f \t %5.2f \t %5.3f";
constexpr int PROFILE_ROW_SIZE = 8 * (FIXED_TEXT_SIZE + 8) + 64;

// Writes the row of profile i with its distance, depth, water level, area,
// perimeter, radius and velocity to `out`, which has room for
// PROFILE_ROW_SIZE characters: the bytes printf writes with
// PROFILE_ROW_FORMAT (the line end as CR LF), without a format string to
// read. Answers the end of the row.
char* writeProfileRow(char* out, int i, double dist, double h, double wsp, double A, double U, double R, double v);

// Writes the inputs, the results, the length line, the explanations and one
// row per profile.
void writeReportBody(ReportStream& stream, const BackwaterInput& in, const BackwaterResult& r);

// Whether everything written so far has reached the file.
bool reportWritten(ReportStream& stream);

// Writes the closing lines and closes the file; false when anything of the
// report failed to reach the file.
bool finishReportFile(ReportStream& stream);

// Closes the stream and removes its incomplete file.
void discardReportFile(ReportStream& stream);
