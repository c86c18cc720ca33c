// A program served in its web page: the page's half of the program's main.
// The page knows no program; each program's web front end fills a PageProgram
// with its command and the keys its window answers, and hands it over once,
// from main. Until then the page stays "loading" and takes no command.
#pragma once

struct PageProgram {
    // The window's "Calculate" command (the button, Alt+C, and Enter where
    // the window has a default button): true if it ran to its end.
    bool (*calculate)();
    // Escape is the window's cancel command and ends the program, as "Quit"
    // does; otherwise the page ignores Escape, as the window does.
    bool escapeQuits;
};

// Serves `program` in the page for the rest of the page's life.
void servePage(const PageProgram& program);

// Offers the file at `path` of the in-memory folder for download under
// `name` (Windows-1252 bytes, as the command wrote the name) with its exact
// bytes, the link reading `label`. The link keeps its own copy of the bytes:
// the file may be removed or emptied afterwards. It stays on the page until
// withdrawDownloads.
void offerDownload(const char* path, const char* name, const char* label);

// Takes every link offerDownload made off the page and frees the bytes each
// held.
void withdrawDownloads();
