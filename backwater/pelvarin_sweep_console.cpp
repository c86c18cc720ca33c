/*
 * Reads the command line into one SweepSpec, then writes the sweep's CSV to standard output and,
 * with --svg, its picture to a new file. Each argument is either one of three options followed by
 * its value, or NAME=TEXT for an input field. Every misuse returns EXIT_USAGE through usageError
 * before the SVG file is staged or anything is computed. Fields the sweep does not read get texts
 * from UNNEEDED unless the command line gives them.
 */
#include "backwater/pelvarin_sweep_console.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "backwater/new_file.h"
#include "backwater/parallel_for.h"
#include "backwater/pelvarin_fields.h"
#include "backwater/sweep.h"
#include "backwater/sweep_svg.h"

namespace {

// EXIT_STOPPED covers a sweep that did not complete and an SVG file that could not be created or
// committed.
constexpr int EXIT_COMPUTED = 0;
constexpr int EXIT_STOPPED = 1;
constexpr int EXIT_USAGE = 2;

const char* const USAGE =
    "usage: pelvarin [NAME=TEXT ...] --sweep NAME=FROM:TO:STEP [--svg OUT.svg] [--threads N]\n"
    "       NAME of the sweep: Q hu kst Iso bso m n beta; FROM <= TO, STEP > 0, at most 100000 values";

// Prints the error, with its detail after a colon when one is given, and then the usage text. It
// returns EXIT_USAGE so that callers can return it directly.
int usageError(const char* what, const char* detail) {
    std::fprintf(stderr, "pelvarin: %s%s%s\n%s\n", what, detail != nullptr ? ": " : "", detail != nullptr ? detail : "",
                 USAGE);
    return EXIT_USAGE;
}

// Texts of the fields the sweep does not need, where none is given.
const struct {
    int control;
    const char* text;
} UNNEEDED[] = {{IDC_L, "1"}, {IDC_PA, "1"}, {IDC_WSP, "100"}};

}  // namespace

bool asksForSweep(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sweep") == 0) return true;
    }
    return false;
}

int runSweepConsole(int argc, char** argv) {
    static SweepSpec spec;
    spec = SweepSpec{};
    const char* sweep = nullptr;
    const char* svgName = nullptr;
    int threads = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--sweep") == 0 || std::strcmp(a, "--svg") == 0 || std::strcmp(a, "--threads") == 0) {
            if (i + 1 >= argc) return usageError("option needs a value", a);
            const char* value = argv[++i];
            // The options differ in their third and fourth characters: --sweep has s then w, --svg
            // has s then v, and --threads has t.
            if (a[2] == 's' && a[3] == 'w') {
                if (sweep != nullptr) return usageError("option given twice", a);
                sweep = value;
            } else if (a[2] == 's') {
                if (svgName != nullptr) return usageError("option given twice", a);
                svgName = value;
            } else {
                if (!readThreadCount(value, threads)) return usageError("--threads takes 1 to 256", value);
            }
            continue;
        }
        // Any other argument starting with -- is refused here, so only NAME=TEXT arguments reach
        // the field lookup.
        if (a[0] == '-' && a[1] == '-') return usageError("not an option of the sweep", a);
        const char* equals = std::strchr(a, '=');
        // The name is the text before the first '='. For example, Q=12.5 looks up Q with length 1
        // among the input fields and stores the text 12.5.
        const Field* field = equals != nullptr ? fieldNamed(PELVARIN_FIELDS, a, static_cast<std::size_t>(equals - a),
                                                            FieldRole::Input)
                                               : nullptr;
        if (field == nullptr) return usageError("not a field NAME=TEXT", a);
        int slot = -1;
        for (int f = 0; f < spec.fieldCount; ++f) {
            if (spec.controls[f] == field->controlId) slot = f;
        }
        if (slot >= 0) return usageError("field given twice", field->name);
        slot = spec.fieldCount++;
        spec.controls[slot] = field->controlId;
        std::strncpy(spec.texts[slot], equals + 1, FIELD_BUFFER_SIZE - 1);
    }
    if (sweep == nullptr) return usageError("--sweep needs NAME=FROM:TO:STEP", nullptr);
    const char* equals = std::strchr(sweep, '=');
    static char name[16];
    // The name and its terminator must fit in the 16 bytes of name, so at most 15 characters may
    // come before the '='.
    if (equals == nullptr || equals - sweep >= static_cast<long>(sizeof name)) {
        return usageError("--sweep needs NAME=FROM:TO:STEP", sweep);
    }
    std::memcpy(name, sweep, static_cast<std::size_t>(equals - sweep));
    name[equals - sweep] = '\0';
    if (!sweepableField(name, spec.sweptControl)) {
        return usageError("--sweep varies one of Q hu kst Iso bso m n beta, not", name);
    }
    spec.sweptName = name;
    // The row count this leaves in spec.range.rows sizes the points array below.
    if (!parseValueRange(equals + 1, spec.range)) {
        return usageError("--sweep needs FROM:TO:STEP with FROM <= TO and a STEP that advances every value", equals + 1);
    }
    // A default is appended only where the command line did not give that field; a given field
    // keeps its own text.
    for (const auto& u : UNNEEDED) {
        bool given = false;
        for (int f = 0; f < spec.fieldCount; ++f) given |= spec.controls[f] == u.control;
        if (given) continue;
        spec.controls[spec.fieldCount] = u.control;
        std::strncpy(spec.texts[spec.fieldCount++], u.text, FIELD_BUFFER_SIZE - 1);
    }

    StagedFile staged{};
    // Staging comes before the computation, so a name that is already taken, or a file that cannot
    // be made, ends the run with EXIT_STOPPED before any CSV is written.
    if (svgName != nullptr) {
        errno = 0;
        const CreateOutcome outcome = stageNewFile(svgName, staged);
        if (outcome != CreateOutcome::Created) {
            std::fprintf(stderr, "pelvarin: %s: %s\n", svgName,
                         outcome == CreateOutcome::NameTaken ? "file exists, not overwritten" : "cannot be created");
            return EXIT_STOPPED;
        }
    }
    // The points are kept only for the picture; without --svg, writeSweep gets a null pointer.
    std::unique_ptr<SweepPoint[]> points(svgName != nullptr ? new SweepPoint[static_cast<std::size_t>(spec.range.rows)]
                                                            : nullptr);
    bool written = writeSweep(stdout, spec, threads, points.get());
    if (svgName != nullptr) {
        writeSweepSvg(staged.file, spec, points.get(), spec.range.rows);
        int error = 0;
        // If the commit fails, the status becomes EXIT_STOPPED even when the CSV was written
        // completely.
        if (commitStagedFile(staged, error) != CommitOutcome::Committed) {
            std::fprintf(stderr, "pelvarin: %s: could not be written, no file left\n", svgName);
            written = false;
        }
    }
    return written ? EXIT_COMPUTED : EXIT_STOPPED;
}
