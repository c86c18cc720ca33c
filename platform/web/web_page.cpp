/*
 * Connects one program's commands to the page. servePage stores the PageProgram in file-level
 * state and passes its command letters to the page; the exported pageCalculate and pageCommand,
 * called by the page's script, dispatch through that stored program. Before servePage, calculate
 * is null, so pageCalculate answers 0, and pageCommand finds no command. The other functions wrap
 * script calls for downloads, extra inputs and check boxes.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <cstdio>
#include <cstring>

namespace {

// The program the page serves, for the page's whole life.
PageProgram served{nullptr, false};

// The letters of the served commands, as the page's script reads them.
constexpr int KEYS_MAX = 16;
// One byte more than KEYS_MAX, for the terminator.
char keys[KEYS_MAX + 1];

}  // namespace

// clang-format off
EM_JS(void, pageServe, (int escapeQuits, const char* keys), { Page.serve(escapeQuits !== 0, UTF8ToString(keys)); });
EM_JS(void, pageOfferFile, (const char* place, const char* path, const char* name, const char* label), {
    Page.offerFile(UTF8ToString(place), UTF8ToString(path), Page.decode(name), UTF8ToString(label));
});
EM_JS(void, pageWithdrawFiles, (const char* place), { Page.withdrawFiles(UTF8ToString(place)); });
EM_JS(void, pageReadInput, (const char* name, char* buffer, int size), {
    Page.readInput(UTF8ToString(name), buffer, size);
});
EM_JS(int, pageChecked, (const char* name), { return Page.checked(UTF8ToString(name)) ? 1 : 0; });
// clang-format on

// What "Calculate" calls in the page (page.js).
extern "C" EMSCRIPTEN_KEEPALIVE int pageCalculate() {
    return served.calculate != nullptr && served.calculate();
}

// What the button of a served command calls, with the command's letter.
extern "C" EMSCRIPTEN_KEEPALIVE int pageCommand(int key) {
    for (int i = 0; i < served.commandCount; ++i) {
        // The first command whose letter matches runs; a letter that matches none answers 0.
        if (served.commands[i].key == key) return served.commands[i].run();
    }
    return 0;
}

void servePage(const PageProgram& program) {
    served = program;
    int n = 0;
    // At most KEYS_MAX letters are passed on to the page.
    for (int i = 0; i < program.commandCount && n < KEYS_MAX; ++i) keys[n++] = program.commands[i].key;
    keys[n] = '\0';
    pageServe(program.escapeQuits, keys);
}

void offerDownload(const char* place, const char* path, const char* name, const char* label) {
    pageOfferFile(place, path, name, label);
}

void withdrawDownloads(const char* place) {
    pageWithdrawFiles(place);
}

void readPageInput(const char* name, char* buffer, int size) {
    if (size <= 0) return;
    pageReadInput(name, buffer, size);
}

bool readPageRange(const char* prefix, int inputSize, char* text) {
    constexpr int NAME_SIZE = 64;
    const char* const parts[] = {"from", "to", "step"};
    bool plain = true;
    // Counts the bytes written to `text` so far; each input is read right after the previous one
    // and its colon, so prefix "x" with inputs "1", "5" and "0.5" gives "1:5:0.5".
    int used = 0;
    for (const char* part : parts) {
        char name[NAME_SIZE];
        std::snprintf(name, sizeof name, "%s_%s", prefix, part);
        char* input = text + used;
        readPageInput(name, input, inputSize);
        // A colon inside one input would split the joined text into more than three parts.
        plain = plain && std::strchr(input, ':') == nullptr;
        used += static_cast<int>(std::strlen(input));
        // The colons go between the parts, none after the step.
        if (part != parts[2]) text[used++] = ':';
    }
    text[used] = '\0';
    return plain;
}

bool pageInputChecked(const char* name) {
    return pageChecked(name) != 0;
}
