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

// Whether the names `a` and `b` would name one file: the same last
// component in the same folder, the folders compared as the file system
// sees them, so that "out.csv", "./out.csv" and the same name with the
// folder's full path agree. On Windows the full paths are compared as the
// file system does, without regard to case. Names whose folder cannot be
// found are compared as text.
bool sameFileName(const char* a, const char* b);

// Longest name of a staged file.
constexpr int STAGED_NAME_SIZE = 4096;

// An output written to a temporary file in the folder of its final name,
// and given its final name only when it is complete, so that a failed write
// (a full disk, a file-size limit) leaves no partial file behind that could
// pass for a complete one, or stand in the way of the next run. The final
// name is given without ever replacing what stands there, a file or a link,
// even one that appeared after the name was tested.
//
// On Linux the temporary file has no name at all (O_TMPFILE): whatever ends
// the program, nothing is left behind, and a final name of any legal length
// works. Where the file system cannot make such a file, and elsewhere, the
// temporary file is "~PID-N.part" in the folder of the final name, a name of
// its own length; it is removed on SIGINT, SIGTERM, SIGHUP, SIGQUIT and
// SIGPIPE (on Windows on Ctrl+C, Ctrl+Break and the closing of the console)
// before the program ends as the signal would end it.
struct StagedFile {
    std::FILE* file;  // the temporary file, open for writing
    char name[STAGED_NAME_SIZE];
    char temporaryName[STAGED_NAME_SIZE];  // "" for a file without a name
    int slot;  // its entry among the names removed on termination, or -1
};

// How the temporary file is made: the best way the system offers, or under a
// name of its own (what happens where the best way is missing; for tests).
enum class StagingMethod { Best, NamedTemporary };

// Tests the final name as createNewFile would (NameTaken if anything stands
// there, CannotCreate if it is refused, too long or a folder, with errno
// set where the system told why) and creates the temporary file in its
// folder, proving that the folder takes new files.
CreateOutcome stageNewFile(const char* name, StagedFile& staged, StagingMethod method = StagingMethod::Best);

enum class CommitOutcome {
    Committed,
    NotWritten,  // the writes, the flush or the closing failed (see `error`)
    NameTaken,   // a file or a link of the final name appeared meanwhile
    NotNamed,    // the file system could not give the final name without the
                 // risk of replacing one that appeared meanwhile (see `error`)
};

// Closes the temporary file and, if everything reached it, gives it its
// final name without replacing anything there: by a hard link (linkat of
// the unnamed file, or link of the named one) or, where the file system has
// no hard links, by renameat2 with RENAME_NOREPLACE on Linux and MoveFileEx
// without MOVEFILE_REPLACE_EXISTING on Windows; never by a rename that
// replaces. Otherwise the temporary file is removed. `error` is the errno of
// the failure, or 0.
CommitOutcome commitStagedFile(StagedFile& staged, int& error);

// Closes and removes the temporary file: the output is not wanted.
void discardStagedFile(StagedFile& staged);
