// A program served in its web page: the page's half of the program's main.
// The page knows no program; each program's web front end fills a PageProgram
// with its commands and the keys its window answers, and hands it over once,
// from main. Until then the page stays "loading" and takes no command.
#pragma once

// A command the page offers beside the window's own: run by the page's
// button[data-key="KEY"] and by Alt+KEY, one at a time as "Calculate" is,
// its messages in the page's modal box. `run` answers whether it ran to its
// end.
struct PageCommand {
    char key;  // a lower-case letter other than 'c' and 'q'
    bool (*run)();
};

struct PageProgram {
    // The window's "Calculate" command (the button, Alt+C, and Enter where
    // the window has a default button): true if it ran to its end.
    bool (*calculate)();
    // Escape is the window's cancel command and ends the program, as "Quit"
    // does; otherwise the page ignores Escape, as the window does.
    bool escapeQuits;
    // The program's commands beyond the window's, none by default.
    const PageCommand* commands = nullptr;
    int commandCount = 0;
};

// Serves `program` in the page for the rest of the page's life.
void servePage(const PageProgram& program);

// Offers the file at `path` of the in-memory folder for download under
// `name` (Windows-1252 bytes, as the command wrote the name) with its exact
// bytes, the link reading `label`, in the page's element whose
// data-downloads is `place` (each command keeps its links in a place of its
// own). The link keeps its own copy of the bytes: the file may be removed or
// emptied afterwards. It stays on the page until withdrawDownloads(place).
void offerDownload(const char* place, const char* path, const char* name, const char* label);

// Takes every link offerDownload made in `place` off the page and frees the
// bytes each held.
void withdrawDownloads(const char* place);

// Reads the text of the page's input element named `name` (one the program's
// page text shows beyond the window) as a field of the window is read:
// Windows-1252, at most size - 1 bytes, always NUL-terminated; "" where the
// page has no such input.
void readPageInput(const char* name, char* buffer, int size);

// The text FROM:TO:STEP of a range that the page gives in three inputs,
// PREFIX_from, PREFIX_to and PREFIX_step, each read by readPageInput with
// `inputSize` bytes; false where one of them holds a colon of its own,
// which would shift the range's parts. `text` takes 3 inputSize bytes.
bool readPageRange(const char* prefix, int inputSize, char* text);

// Whether the page's check box named `name` is checked.
bool pageInputChecked(const char* name);
