// A folder of the module's own below the system's temporary folder, for
// the report a Pelvarin command writes: the command only ever creates a new
// file, and the module hands back its bytes, or only the numbers, and
// removes it.
#pragma once

// The report's name is field text, at most 49 characters: the folder's path
// leaves room for "/r" after it.
constexpr int PRIVATE_FOLDER_SIZE = 48;

struct PrivateFolder {
    char path[PRIVATE_FOLDER_SIZE];  // "" where none could be made
};

// Makes a new folder that only this process uses, below TMPDIR where its
// path is short enough for a report name, else below /tmp. False where
// none can be made.
bool makePrivateFolder(PrivateFolder& folder);

// Removes the file `name` where it exists, then the folder.
void removePrivateFolder(PrivateFolder& folder, const char* name);
