// quostel: the uniform-flow calculator on a terminal. Besides the window's
// command it solves for any one unknown from a given discharge (Q= in place
// of the depth, or --solve NAME), prints the results engineers check next
// (--extra) and rating tables (--table).
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "calculator/quostel_fields.h"
#include "calculator/rating_svg.h"
#include "calculator/rating_table.h"
#include "checks/channel_checks.h"
#include "calculator/uniform_flow_command.h"
#include "platform/console/console_program.h"

namespace {

// Indexes into arguments.options in the order of OPTIONS: options[i] is non-null only when
// OPTIONS[i] was given.
enum Option { TABLE, SOLVE, EXTRA, SVG };

// Each entry holds the option, the form of its value (nullptr for a flag that takes none) and its
// help text.
const ConsoleOption OPTIONS[] = {
    {"--table", "h=FROM:TO:STEP",
     "print a rating table as CSV, h,A,U,R,hE,v,Q,hgr,hEm,Fr,k,hp (with --extra also B,D,FrD,Ic,tau,F,hs, an "
     "empty field where one has no value), one row per depth from FROM to TO (at most 100000 rows, each deeper "
     "than the one before), for the channel of bso m n Iso kst. With Q=FROM:TO:STEP the table by discharge: "
     "a column Q first, then the depth of uniform flow that carries it and the same columns (empty where no "
     "depth up to 1000 m carries it)"},
    {"--solve", "NAME",
     "with Q= given and the field NAME left out, find the value of NAME (h, bso, m, n, kst or Iso; m=n for a "
     "symmetric section, both banks alike) at which uniform flow carries Q, and print NAME=VALUE with 17 "
     "significant digits before the results; the other bank of m or n stays as given. The value must lie in "
     "the range its field accepts, or that field's message is shown. The discharge jumps where the velocity "
     "formula changes at Iso 0.05: a discharge that a slope below 0.05 carries gets that slope, even where one "
     "above carries it too; a discharge in the jump gets 'Kein Wert von Iso liefert Q'. Q= without --solve "
     "solves for h and prints it with 5 digits"},
    {"--extra", nullptr,
     "after the eleven results also B (top width), D (hydraulic depth A/B), FrD (v/sqrt(g D)), Ic (the "
     "critical slope: the slope whose normal depth for Q is hgr, by the velocity formula of that slope, up to "
     "0.1), tau (bed shear stress 1000 g R Iso [N/m2]), F (specific force Q^2/(g A) + A ybar [m3]) and hs (the "
     "sequent depth of h, across hgr with the same F); '-' where one has no value, as for any result beyond the "
     "range of numbers"},
    {"--svg", "FILE",
     "with --table, also draw the table to a new FILE as SVG: the depth of uniform flow and the critical depth "
     "against the discharge (a rating curve), a gap where no depth up to 1000 m carries a discharge"},
};

struct UnknownName {
    const char* name;
    UnknownInput unknown;
};

// The names that --solve accepts; "m=n" solves for both bank slopes at once.
const UnknownName UNKNOWNS[] = {
    {"h", UnknownInput::Depth},         {"bso", UnknownInput::BedWidth},  {"m", UnknownInput::RightBank}, {"n", UnknownInput::LeftBank},
    {"m=n", UnknownInput::BothBanks},   {"kst", UnknownInput::Roughness}, {"Iso", UnknownInput::Slope},
};

// A linear search through UNKNOWNS; it returns nullptr for any name not listed.
const UnknownName* unknownNamed(const char* name) {
    for (const UnknownName& u : UNKNOWNS) {
        if (std::strcmp(u.name, name) == 0) return &u;
    }
    return nullptr;
}

// "h=FROM:TO:STEP" or "Q=FROM:TO:STEP" into a range; false for anything else.
bool tableRange(const char* option, ValueRange& range) {
    if (option[0] == 'Q' && option[1] == '=') return parseDischargeRange(option + 2, range);
    return option[0] == 'h' && option[1] == '=' && parseDepthRange(option + 2, range);
}

// Returns the message for a wrong combination of arguments, or nullptr. command relies on this
// check having passed: it ignores tableRange's result and dereferences unknownNamed without a
// test.
const char* usageError(const ConsoleArguments& arguments) {
    const char* solve = arguments.options[SOLVE];
    if (solve != nullptr) {
        const UnknownName* unknown = unknownNamed(solve);
        if (unknown == nullptr) return "--solve takes one of h, bso, m, n, m=n, kst, Iso";
        if (!arguments.given("Q")) return "--solve needs Q=, the discharge to carry";
        // For m=n neither bank may be given. Any other unknown's field has the same name as the
        // --solve text, so for example --solve kst rejects kst=.
        if (unknown->unknown == UnknownInput::BothBanks ? arguments.given("m") || arguments.given("n")
                                                  : arguments.given(solve)) {
            return "--solve: leave out the field solved for";
        }
        // Within the --solve branch, a --table is rejected.
        if (arguments.options[TABLE] != nullptr) return "--table takes its depths from its range, not from --solve";
    } else if (arguments.given("h") && arguments.given("Q")) {
        return "give either h= or Q=, not both (or --solve another field)";
    }
    if (arguments.options[TABLE] != nullptr) {
        ValueRange range;
        if (!tableRange(arguments.options[TABLE], range)) {
            return "--table needs h=FROM:TO:STEP with 0 < FROM <= TO <= 1000, or Q=FROM:TO:STEP with 0 < FROM <= "
                   "TO, a STEP large enough to advance every row, at most 100000 rows";
        }
        if (arguments.given("h") || arguments.given("Q")) return "--table takes its depths from its range";
    }
    // --svg alone is rejected.
    if (arguments.options[SVG] != nullptr && arguments.options[TABLE] == nullptr) return "--svg draws the --table";
    return nullptr;
}

// The window's fields for a second reading, without showing its messages
// again: the table's command has shown them.
class QuietFields final : public DialogPort {
public:
    // Only reads are passed on to the window; writes and messages are dropped.
    explicit QuietFields(DialogPort& dialog) : dialog_(dialog) {}
    void readField(int controlId, char* buffer, int bufferSize) override {
        dialog_.readField(controlId, buffer, bufferSize);
    }
    void writeField(int, const char*) override {}
    void showMessage(const char*, const char*) override {}

private:
    DialogPort& dialog_;
};

// Creates the file `name` for the picture, never over an existing one.
std::FILE* createPicture(const char* name) {
    // O_EXCL makes open fail with EEXIST when `name` exists, which tableCommand reports as "file
    // exists".
    int flags = O_WRONLY | O_CREAT | O_EXCL;
#ifdef O_BINARY
    // Where O_BINARY exists, the file is opened without newline translation.
    flags |= O_BINARY;
#endif
    const int fd = open(name, flags, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    // When fdopen fails, the descriptor is closed here, because no FILE owns it.
    if (file == nullptr) close(fd);
    return file;
}

// The table, and with --svg its picture: the file is made before anything
// is computed, and removed again where the table stops at a check or the
// picture cannot be written whole.
CommandEnd tableCommand(DialogPort& dialog, const ValueRange& range, bool byDischarge, bool extra,
                        const char* svgName) {
    std::FILE* picture = nullptr;
    if (svgName != nullptr) {
        // errno is cleared, so the message below reports the error of this creation only.
        errno = 0;
        picture = createPicture(svgName);
        if (picture == nullptr) {
            if (errno == EEXIST) {
                std::fprintf(stderr, "quostel: %s: file exists, not overwritten\n", svgName);
            } else {
                std::fprintf(stderr, "quostel: %s: cannot be created (%s)\n", svgName, std::strerror(errno));
            }
            return CommandEnd::Stopped;
        }
    }
    // The CSV goes to stdout first; the picture is drawn only after the table has completed.
    CommandEnd end = runRatingTableCommand(dialog, range, byDischarge, {extra, false}, stdout);
    if (picture == nullptr) return end;
    if (end == CommandEnd::Completed) {
        QuietFields quiet(dialog);
        FieldReader reader(quiet, CHECK_CAPTIONS);
        UniformFlowInput channel{};
        // The channel is read again, all but the depth, through QuietFields. If that reading
        // fails, nothing is drawn.
        if (readInputsBut(reader, UnknownInput::Depth, channel)) writeRatingSvg(picture, channel, range, byDischarge);
    }
    // The flush and the stream's error flag are checked before closing, and fclose's own result as
    // well, since buffered data can still fail to be written at close.
    const bool written = std::fflush(picture) == 0 && !std::ferror(picture);
    if (std::fclose(picture) != 0 || !written || end != CommandEnd::Completed) {
        std::remove(svgName);
        // The file is removed on any failure. The failure is reported, and end turned into
        // Stopped, only when the table itself completed, since a stopped table has already shown
        // its message.
        if (end == CommandEnd::Completed) {
            std::fprintf(stderr, "quostel: %s: could not be written, no file left\n", svgName);
            end = CommandEnd::Stopped;
        }
    }
    return end;
}

CommandEnd command(DialogPort& dialog, const ConsoleArguments& arguments) {
    const bool extra = arguments.options[EXTRA] != nullptr;
    if (arguments.options[TABLE] != nullptr) {
        ValueRange range;
        // The result is not checked here: usageError has already accepted this range.
        tableRange(arguments.options[TABLE], range);
        // A range starting with 'Q' makes the table by discharge, for example "Q=1:10:1".
        return tableCommand(dialog, range, arguments.options[TABLE][0] == 'Q', extra, arguments.options[SVG]);
    }
    if (const char* solve = arguments.options[SOLVE]) {
        // Not null, since usageError has already checked the name.
        return runSolveCommand(dialog, unknownNamed(solve)->unknown, {extra, true});
    }
    // Q= without --solve solves for the depth.
    if (arguments.given("Q")) return runSolveCommand(dialog, UnknownInput::Depth, {extra, false});
    // Without --table, --solve or Q=, the results are computed from the given h.
    return runUniformFlowCommand(dialog, {extra, false});
}

}  // namespace

int main(int argc, char** argv) {
    // The option count comes from the array's size, so each entry added to OPTIONS needs its
    // enumerator in Option at the same position.
    const ConsoleProgram quostel{
        "quostel",
        "Uniform flow of a trapezoidal channel at a given depth h, or at the depth (or bed width, bank slope, "
        "roughness or slope) that carries a given discharge Q (Quostel).",
        QUOSTEL_FIELDS,
        OPTIONS,
        static_cast<int>(sizeof OPTIONS / sizeof OPTIONS[0]),
        command,
        usageError,
    };
    return runConsoleProgram(quostel, argc, argv);
}
