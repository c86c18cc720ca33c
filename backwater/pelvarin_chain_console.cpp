/*
 * Runs the chain mode of pelvarin: it parses the command line, reads the chain file into storage
 * kept for the whole run, and then either sweeps the discharge or computes one chain and writes
 * its summary, CSV and SVG. Every output file is staged before anything is computed, so a name
 * that cannot take its output stops the program before any work. Each file gets its final name
 * only after it has been written, and a failure discards the staged files. Exit status is 0 when
 * computed, 1 when stopped and 2 for a usage error or malformed content.
 */
#include "backwater/pelvarin_chain_console.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "backwater/chain_file.h"
#include "backwater/chain_sweep.h"
#include "backwater/chain_messages.h"
#include "backwater/chain_outputs.h"
#include "backwater/chain_svg.h"
#include "backwater/sweep_svg.h"
#include "backwater/new_file.h"
#include "backwater/parallel_for.h"

using namespace chain_text;

namespace {

// The storage of the command, for the program's whole run.
ChainInput input;
// Kept at namespace scope, so readChain fills `input` and both runChainConsole and runChainSweep
// read it without passing it around.
ChainWork work;
ChainResult result;

constexpr int EXIT_COMPUTED = 0;
constexpr int EXIT_STOPPED = 1;
constexpr int EXIT_USAGE = 2;

const char* const USAGE =
    "usage: pelvarin --chain FILE [--summary] [--csv OUT.csv] [--svg OUT.svg]\n"
    "       pelvarin --chain FILE --sweep Q=FROM:TO:STEP [--svg OUT.svg] [--threads N]";

// Prints "pelvarin: WHAT: DETAIL", or only WHAT when detail is null, then the usage text, and
// returns 2 so that callers can return its value directly.
int usageError(const char* what, const char* detail) {
    std::fprintf(stderr, "pelvarin: %s%s%s\n%s\n", what, detail != nullptr ? ": " : "", detail != nullptr ? detail : "",
                 USAGE);
    return EXIT_USAGE;
}

// `name` stays null until the parser points it at the option's argument; a null name means the
// output is neither staged nor written.
struct Output {
    const char* name;
    void (*write)(std::FILE*, const ChainInput&, const ChainResult&);
    StagedFile staged;
};

// An error of 0 means the system gave no reason, as for a name that is already taken.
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
    // A folder is refused with its own message before fopen, instead of being reported as
    // unreadable; if stat fails, the code falls through to fopen, which reports why.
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
    // Cleared so that readErrno shows whether readChainFile's failure came with a system reason;
    // the value is saved before fclose can change errno.
    errno = 0;
    const ChainFileOutcome outcome = readChainFile(file, input, error);
    const int readErrno = errno;
    std::fclose(file);
    switch (outcome) {
        case ChainFileOutcome::Read: return EXIT_COMPUTED;
        // Malformed content counts as a usage error (2), with the line number; an unreadable file
        // stops the program (1), reported as EIO when no reason was given.
        case ChainFileOutcome::Malformed:
            std::fprintf(stderr, "%s: %s: %s %ld: %s\n", CAPTION_ERROR, path, LINE, error.line, error.reason);
            return EXIT_USAGE;
        case ChainFileOutcome::Unreadable:
            std::fprintf(stderr, "%s: %s: %s (%s)\n", CAPTION_FILE_ERROR, path, NOT_READABLE,
                         std::strerror(readErrno != 0 ? readErrno : EIO));
            return EXIT_STOPPED;
    }
    // Reached only by an outcome that none of the three cases covers.
    return EXIT_STOPPED;
}

// The sweep of the chain's discharge: rows on standard output, and with an
// SVG name its picture.
int runChainSweep(const ValueRange& range, int threads, const char* svgName) {
    StagedFile staged{};
    if (svgName != nullptr) {
        errno = 0;
        // The SVG is staged before the sweep runs, so a name that cannot be taken stops the
        // program before any rows reach standard output.
        const CreateOutcome outcome = stageNewFile(svgName, staged);
        if (outcome != CreateOutcome::Created) {
            sayWhy(svgName, outcome == CreateOutcome::NameTaken ? "file exists, not overwritten" : "cannot be created",
                   outcome == CreateOutcome::NameTaken ? 0 : errno);
            return EXIT_STOPPED;
        }
    }
    std::vector<ChainSweepPoint> points;
    // Points are collected only when an SVG is wanted. A failure of the rows makes the exit status
    // 1, even when the picture is committed.
    bool written = writeChainSweep(stdout, input, range, threads, svgName != nullptr ? &points : nullptr);
    if (svgName != nullptr) {
        writeChainSweepSvg(staged.file, input, range, points);
        int error = 0;
        if (commitStagedFile(staged, error) != CommitOutcome::Committed) {
            sayWhy(svgName, "could not be written, no file left", error);
            written = false;
        }
    }
    return written ? EXIT_COMPUTED : EXIT_STOPPED;
}

}  // namespace

// Looks for "--chain" anywhere among the arguments, not only in first place.
bool asksForChain(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--chain") == 0) return true;
    }
    return false;
}

int runChainConsole(int argc, char** argv) {
    const char* path = nullptr;
    const char* sweep = nullptr;
    const char* threadsText = nullptr;
    bool summary = false;
    // Index 0 holds the CSV and index 1 the SVG; the sweep path uses outputs[1].name.
    Output outputs[] = {{nullptr, writeChainCsv, {}}, {nullptr, writeChainSvg, {}}};
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Selects the pointer that the next argument fills, for the options that take a value; any
        // other argument is either --summary or an error.
        const char** slot = std::strcmp(a, "--chain") == 0     ? &path
                            : std::strcmp(a, "--csv") == 0     ? &outputs[0].name
                            : std::strcmp(a, "--svg") == 0     ? &outputs[1].name
                            : std::strcmp(a, "--sweep") == 0   ? &sweep
                            : std::strcmp(a, "--threads") == 0 ? &threadsText
                                                               : nullptr;
        if (slot != nullptr) {
            if (i + 1 >= argc) return usageError("option needs a value", a);
            // Relies on every slot starting as null, so a second occurrence of an option is
            // caught.
            if (*slot != nullptr) return usageError("option given twice", a);
            *slot = argv[++i];
            if (**slot == '\0') return usageError("empty value for", a);
        } else if (std::strcmp(a, "--summary") == 0) {
            if (summary) return usageError("option given twice", a);
            summary = true;
        } else {
            return usageError("not an option of the chain", a);
        }
    }
    // Compared as the file system sees the names, so "out.csv" and "./out.csv" are refused
    // together.
    if (outputs[0].name != nullptr && outputs[1].name != nullptr && sameFileName(outputs[0].name, outputs[1].name)) {
        return usageError("--csv and --svg name the same file", outputs[0].name);
    }
    ValueRange range{};
    int threads = 0;
    if (sweep != nullptr) {
        // A sweep writes only rows and an optional SVG, so --summary and --csv are refused with
        // it.
        if (summary || outputs[0].name != nullptr) return usageError("a sweep writes its rows alone, not with", summary ? "--summary" : "--csv");
        if (std::strncmp(sweep, "Q=", 2) != 0) return usageError("the sweep of a chain varies its discharge: Q=FROM:TO:STEP", sweep);
        if (!parseValueRange(sweep + 2, range)) {
            return usageError("--sweep needs Q=FROM:TO:STEP with FROM <= TO and a STEP that advances every value", sweep);
        }
    } else if (threadsText != nullptr) {
        return usageError("--threads goes with --sweep", threadsText);
    }
    if (threadsText != nullptr && !readThreadCount(threadsText, threads)) {
        return usageError("--threads takes 1 to 256", threadsText);
    }
    // The chain is read before any output is staged, so a malformed file returns 2 without
    // creating temporary files.
    const int read = readChain(path);
    if (read != EXIT_COMPUTED) return read;
    if (sweep != nullptr) return runChainSweep(range, threads, outputs[1].name);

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
    // With no solution, the failure is printed, the staged files are discarded and the status is
    // 1.
    if (!result.solved) {
        std::fprintf(stderr, "%s: %s\n", CAPTION_ERROR, result.failure);
        for (Output& o : outputs) {
            if (o.name != nullptr) discardStagedFile(o.staged);
        }
        return EXIT_STOPPED;
    }
    // Warnings go to standard error but leave the exit status at 0.
    for (int w = 0; w < CHAIN_WARNING_COUNT; ++w) {
        if (result.warned[w]) std::fprintf(stderr, "%s: %s\n", CAPTION_WARNING, WARNINGS[w].text);
    }
    // The summary is printed when asked for, and also when no output file is named, so a bare
    // --chain still prints something.
    if (summary || (outputs[0].name == nullptr && outputs[1].name == nullptr)) writeChainSummary(stdout, input, result);
    bool written = true;
    // Each output is written and committed in turn; a failure of the CSV still lets the SVG be
    // written, but the exit status becomes 1.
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
    // A failed flush of standard output also makes the exit status 1.
    if (std::fflush(stdout) != 0) written = false;
    return written ? EXIT_COMPUTED : EXIT_STOPPED;
}
