#include "backwater/pelvarin_chain_console.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "backwater/chain_file.h"
#include "backwater/chain_messages.h"
#include "backwater/chain_outputs.h"
#include "backwater/chain_svg.h"
#include "backwater/new_file.h"

using namespace chain_text;

namespace {

// The storage of the command, for the program's whole run.
ChainInput input;
ChainWork work;
ChainResult result;

constexpr int EXIT_COMPUTED = 0;
constexpr int EXIT_STOPPED = 1;
constexpr int EXIT_USAGE = 2;

const char* const USAGE = "usage: pelvarin --chain FILE [--summary] [--csv OUT.csv] [--svg OUT.svg]";

int usageError(const char* what, const char* detail) {
    std::fprintf(stderr, "pelvarin: %s%s%s\n%s\n", what, detail != nullptr ? ": " : "", detail != nullptr ? detail : "",
                 USAGE);
    return EXIT_USAGE;
}

struct Output {
    const char* name;
    void (*write)(std::FILE*, const ChainInput&, const ChainResult&);
    StagedFile staged;
};

void sayWhy(const char* name, const char* what, int error) {
    if (error != 0) {
        std::fprintf(stderr, "pelvarin: %s: %s (%s)\n", name, what, std::strerror(error));
    } else {
        std::fprintf(stderr, "pelvarin: %s: %s\n", name, what);
    }
}

// Reads the chain; answers the exit status where it cannot.
int readChain(const char* path) {
    struct stat st;
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "%s: %s: %s\n", CAPTION_FILE_ERROR, path, IS_FOLDER);
        return EXIT_STOPPED;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "%s: %s: %s (%s)\n", CAPTION_FILE_ERROR, path, NOT_READABLE, std::strerror(errno));
        return EXIT_STOPPED;
    }
    ChainFileError error{};
    errno = 0;
    const ChainFileOutcome outcome = readChainFile(file, input, error);
    const int readErrno = errno;
    std::fclose(file);
    switch (outcome) {
        case ChainFileOutcome::Read: return EXIT_COMPUTED;
        case ChainFileOutcome::Malformed:
            std::fprintf(stderr, "%s: %s: %s %ld: %s\n", CAPTION_ERROR, path, LINE, error.line, error.reason);
            return EXIT_USAGE;
        case ChainFileOutcome::Unreadable:
            std::fprintf(stderr, "%s: %s: %s (%s)\n", CAPTION_FILE_ERROR, path, NOT_READABLE,
                         std::strerror(readErrno != 0 ? readErrno : EIO));
            return EXIT_STOPPED;
    }
    return EXIT_STOPPED;
}

}  // namespace

bool asksForChain(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--chain") == 0) return true;
    }
    return false;
}

int runChainConsole(int argc, char** argv) {
    const char* path = nullptr;
    bool summary = false;
    Output outputs[] = {{nullptr, writeChainCsv, {}}, {nullptr, writeChainSvg, {}}};
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const bool takesValue = std::strcmp(a, "--chain") == 0 || std::strcmp(a, "--csv") == 0 || std::strcmp(a, "--svg") == 0;
        if (takesValue) {
            if (i + 1 >= argc) return usageError("option needs a value", a);
            const char*& slot = a[2] == 'c' && a[3] == 'h' ? path : a[2] == 'c' ? outputs[0].name : outputs[1].name;
            if (slot != nullptr) return usageError("option given twice", a);
            slot = argv[++i];
            if (*slot == '\0') return usageError("empty value for", a);
        } else if (std::strcmp(a, "--summary") == 0) {
            if (summary) return usageError("option given twice", a);
            summary = true;
        } else {
            return usageError("not an option of the chain", a);
        }
    }
    if (outputs[0].name != nullptr && outputs[1].name != nullptr && sameFileName(outputs[0].name, outputs[1].name)) {
        return usageError("--csv and --svg name the same file", outputs[0].name);
    }
    const int read = readChain(path);
    if (read != EXIT_COMPUTED) return read;

    // Every output is tested, and its temporary file made, before anything
    // is computed: a name that cannot take the output stops the program.
    for (Output& output : outputs) {
        if (output.name == nullptr) continue;
        errno = 0;
        const CreateOutcome staged = stageNewFile(output.name, output.staged);
        if (staged != CreateOutcome::Created) {
            sayWhy(output.name, staged == CreateOutcome::NameTaken ? "file exists, not overwritten" : "cannot be created",
                   staged == CreateOutcome::NameTaken ? 0 : errno);
            for (Output& o : outputs) {
                if (o.name != nullptr) discardStagedFile(o.staged);
            }
            return EXIT_STOPPED;
        }
    }
    computeChain(input, work, result);
    if (!result.solved) {
        std::fprintf(stderr, "%s: %s\n", CAPTION_ERROR, result.failure);
        for (Output& o : outputs) {
            if (o.name != nullptr) discardStagedFile(o.staged);
        }
        return EXIT_STOPPED;
    }
    for (int w = 0; w < CHAIN_WARNING_COUNT; ++w) {
        if (result.warned[w]) std::fprintf(stderr, "%s: %s\n", CAPTION_WARNING, WARNINGS[w].text);
    }
    if (summary || (outputs[0].name == nullptr && outputs[1].name == nullptr)) writeChainSummary(stdout, input, result);
    bool written = true;
    for (Output& output : outputs) {
        if (output.name == nullptr) continue;
        output.write(output.staged.file, input, result);
        int error = 0;
        switch (commitStagedFile(output.staged, error)) {
            case CommitOutcome::Committed: break;
            case CommitOutcome::NameTaken:
                sayWhy(output.name, "file appeared meanwhile, not overwritten", 0);
                written = false;
                break;
            case CommitOutcome::NotWritten:
                sayWhy(output.name, "could not be written completely, no file left", error);
                written = false;
                break;
            case CommitOutcome::NotNamed:
                sayWhy(output.name, "could not be given its name without risk of replacing another file", error);
                written = false;
                break;
        }
    }
    if (std::fflush(stdout) != 0) written = false;
    return written ? EXIT_COMPUTED : EXIT_STOPPED;
}
