// The files the programs create: never over an existing file, never into a
// device, and, for the outputs written in one go, never left incomplete.
#pragma once

#include <cstdio>

enum class CreateOutcome {
    Created,
    NameTaken,     // a file of that name exists (or appeared since it was tested)
    CannotCreate,  // a directory, a missing folder, a forbidden name ...
};

// Whether Windows would take `name` for an ordinary file: no colon but that of
// a drive letter at its start (another colon names a hidden alternate data
// stream of a file), and no device name as its last component: CON, PRN,
// AUX, NUL, COM0 to COM9, LPT0 to LPT9 and COM or LPT with a superscript 1,
// 2 or 3 (in Windows-1252 or UTF-8), CONIN$ and CONOUT$, in any case, with or
// without an extension, with spaces before the extension. Written for
// Windows, testable everywhere.
bool windowsFileNameAllowed(const char* name);

// Whether `name` can be opened for reading as a regular file. A directory or
// a device does not count, nor does anything that cannot be opened.
bool regularFileExists(const char* name);

// Creates the file `name` for writing in binary, exclusively: an existing
// file is never opened, so it cannot be emptied. On Windows a name that
// windowsFileNameAllowed refuses, or one that opens anything but a disk
// file, cannot be created.
CreateOutcome createNewFile(const char* name, std::FILE*& file);

// Longest name of a staged file, and of its temporary name.
constexpr int STAGED_NAME_SIZE = 4096;

// An output written under a temporary name in the folder of its final name,
// and moved to its final name only when it is complete, so that a failed
// write (a full disk, a file-size limit) leaves no partial file behind that
// could pass for a complete one, or stand in the way of the next run.
struct StagedFile {
    std::FILE* file;  // the temporary file, open for writing
    char name[STAGED_NAME_SIZE];
    char temporaryName[STAGED_NAME_SIZE];
};

// Tests the final name as createNewFile would (NameTaken if it exists,
// CannotCreate if it is refused or too long) and creates the temporary file
// beside it, proving that the folder takes new files.
CreateOutcome stageNewFile(const char* name, StagedFile& staged);

enum class CommitOutcome {
    Committed,
    NotWritten,  // the writes, the flush or the closing failed (see `error`)
    NameTaken,   // a file of the final name appeared meanwhile
};

// Closes the temporary file and, if everything reached it, moves it to its
// final name without replacing anything there. Otherwise the temporary file
// is removed. `error` is the errno of the failure, or 0.
CommitOutcome commitStagedFile(StagedFile& staged, int& error);

// Closes and removes the temporary file: the output is not wanted.
void discardStagedFile(StagedFile& staged);
