// pelvarin: the backwater-length program on a terminal. The report file is
// written where the Windows program writes it: the file-name text followed by
// ".txt", relative to the current folder. Options add a summary on standard
// output, the 1 m march as CSV and a picture of the water surface as SVG.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "backwater/backwater_outputs.h"
#include "backwater/calculate_command.h"
#include "backwater/pelvarin_chain_console.h"
#include "backwater/pelvarin_fields.h"
#include "backwater/pelvarin_sweep_console.h"
#include "backwater/profile_svg.h"
#include "backwater/new_file.h"
#include "backwater/report_file.h"
#include "platform/console/console_program.h"

namespace {

enum Option { SUMMARY, CSV, SVG, CHAIN };

const ConsoleOption OPTIONS[] = {
    {"--summary", nullptr,
     "after a completed command, print hn, hgr, hb, profile (M1 ... S3), kind, length and each warning, then "
     "direction (upstream for M1, M2, S1; downstream for M3, S2, S3), downstream_length for M3, S2 and S3, and "
     "where the profile ends in a hydraulic jump its station jump (the last station before it, negative "
     "downstream) with the depths jump_h1 before and jump_h2 after it, as NAME=VALUE lines. Where the jump of "
     "an M3 profile is drowned at the control (hu at or above the sequent depth of hn, with its warning), jump=0, "
     "jump_h1 is hu and jump_h2 its sequent depth, which lies below hn: the tailwater pushes the jump up to the "
     "control. A march downstream that ends neither at its jump nor in the band says so in a warning; its "
     "downstream_length is then 14998. With beta 0 the balance has no critical depth: every profile counts as M1 "
     "or M2 and is marched upstream"},
    {"--csv", "FILE",
     "write the 1 m march of the profile to a new FILE as CSV: x[m],h[m],wsp[m],zs[m],A[m2],v[m/s],hE[m], "
     "stations 0 to 14998 upstream (x >= 0) or, for M3, S2 and S3, downstream (x <= 0); beyond a jump the "
     "normal depth. FILE must differ from the report and from the --svg FILE"},
    {"--svg", "FILE",
     "write a longitudinal section of bed, water surface, hn and hgr lines, the jump and the direction of flow "
     "to a new FILE as SVG. FILE must differ from the report and from the --csv FILE"},
    {"--chain", "FILE",
     "compute a chain of reaches read from FILE instead of the fields, and write no report: one line per item, "
     "'#' a comment, reaches from upstream to downstream: 'flow Q= [beta=1]', 'reach L= bso= m= n= kst= Iso=' "
     "(Iso 0 horizontal, < 0 adverse), between two reaches 'drop dz=' or 'weir p= b= mu= [dz=0]', 'upstream "
     "critical|normal|none|depth h=|gate a= [cc=0.61]|level H=' (default critical) and 'downstream "
     "normal|critical|depth h=|weir p= b= mu='. Prints the summary (chain_length, reaches, reach.K.*, "
     "junction.J.*, jump.I.*, warning=CODE), with --csv FILE its stations and with --svg FILE its longitudinal "
     "section. Exit status 2 for a malformed FILE (with the line), 1 where no solution exists or FILE cannot be "
     "read"},
};

// The storage of the command, for the program's whole run.
BackwaterRun run;

// An output file beyond the report, and how it is written.
struct Output {
    int option;
    void (*write)(std::FILE*, const BackwaterRun&);
    StagedFile staged;
};

Output outputs[] = {{CSV, writeMarchCsv, {}}, {SVG, writeProfileSvg, {}}};

// Tells why an output cannot be written, on standard error.
void sayWhy(const char* name, const char* what, int error) {
    if (error != 0) {
        std::fprintf(stderr, "pelvarin: %s: %s (%s)\n", name, what, std::strerror(error));
    } else {
        std::fprintf(stderr, "pelvarin: %s: %s\n", name, what);
    }
}

// Two outputs of one file would meet only when the second is given its
// name, after the report and the summary: refused as a usage error before
// anything is computed. The report's name is the file-name text as the
// command reads it, followed by ".txt".
const char* usageError(const ConsoleArguments& arguments) {
    static char message[64 + STAGED_NAME_SIZE];
    const char* csv = arguments.options[CSV];
    const char* svg = arguments.options[SVG];
    if (csv != nullptr && svg != nullptr && sameFileName(csv, svg)) {
        std::snprintf(message, sizeof message, "--csv and --svg name the same file: %s", svg);
        return message;
    }
    char report[REPORT_NAME_SIZE];
    composeReportName(arguments.text("file"), report);
    for (const Output& output : outputs) {
        const char* name = arguments.options[output.option];
        if (name != nullptr && sameFileName(name, report)) {
            std::snprintf(message, sizeof message, "%s names the report file: %s", OPTIONS[output.option].name, name);
            return message;
        }
    }
    return nullptr;
}

void discardOutputs() {
    for (Output& output : outputs) discardStagedFile(output.staged);
}

CommandEnd command(DialogPort& dialog, const ConsoleArguments& arguments) {
    // Every output is tested, and its temporary file made, before anything
    // is computed or written: a name that cannot take the output stops the
    // program before the report exists.
    for (Output& output : outputs) {
        const char* name = arguments.options[output.option];
        if (name == nullptr) continue;
        errno = 0;
        const CreateOutcome staged = stageNewFile(name, output.staged);
        if (staged != CreateOutcome::Created) {
            sayWhy(name, staged == CreateOutcome::NameTaken ? "file exists, not overwritten" : "cannot be created",
                   staged == CreateOutcome::NameTaken ? 0 : errno);
            discardOutputs();
            return CommandEnd::Stopped;
        }
    }
    const CommandEnd end = runCalculateCommand(dialog, run);
    if (end != CommandEnd::Completed) {
        discardOutputs();
        return end;
    }
    if (arguments.options[SUMMARY] != nullptr) writeSummary(stdout, run);
    bool written = true;
    for (Output& output : outputs) {
        if (output.staged.file == nullptr) continue;
        output.write(output.staged.file, run);
        int error = 0;
        switch (commitStagedFile(output.staged, error)) {
            case CommitOutcome::Committed: break;
            case CommitOutcome::NameTaken:
                sayWhy(output.staged.name, "file appeared meanwhile, not overwritten", 0);
                written = false;
                break;
            case CommitOutcome::NotWritten:
                sayWhy(output.staged.name, "could not be written completely, no file left", error);
                written = false;
                break;
            case CommitOutcome::NotNamed:
                sayWhy(output.staged.name, "could not be given its name without risk to another file, no file left",
                       error);
                written = false;
                break;
        }
    }
    return written ? CommandEnd::Completed : CommandEnd::Stopped;
}

}  // namespace

int main(int argc, char** argv) {
    if (asksForChain(argc, argv)) return runChainConsole(argc, argv);
    if (asksForSweep(argc, argv)) return runSweepConsole(argc, argv);
    const ConsoleProgram pelvarin{
        "pelvarin",
        "Backwater or drawdown length of a trapezoidal channel, written as a report file (Pelvarin).",
        PELVARIN_FIELDS,
        OPTIONS,
        static_cast<int>(sizeof OPTIONS / sizeof OPTIONS[0]),
        command,
        usageError,
    };
    return runConsoleProgram(pelvarin, argc, argv);
}
