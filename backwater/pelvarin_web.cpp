// Pelvarin's page: the window's command in a browser, and beside it what the
// console program does beyond the window, on the same code:
//   - Calculate: the report offered for download, the summary read as an
//     engineer reads it, the longitudinal section and the 1 m march as CSV;
//   - the chain editor's command (key K): the chain of reaches of its text,
//     as pelvarin --chain FILE, with the summary, the stations as CSV and the
//     longitudinal section of the whole chain;
//   - the design sweep (key S): the window's fields with one of them varied
//     over a range, as pelvarin [fields] --sweep NAME=FROM:TO:STEP, its rows
//     as CSV and its picture.
// Each command's outputs replace the last ones of that command, whose links
// and bytes go (pelvarin_page.js shows them).
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "backwater/backwater_outputs.h"
#include "backwater/calculate_command.h"
#include "backwater/chain_file.h"
#include "backwater/chain_messages.h"
#include "backwater/chain_outputs.h"
#include "backwater/chain_svg.h"
#include "backwater/pelvarin_fields.h"
#include "backwater/profile_svg.h"
#include "backwater/report_file.h"
#include "backwater/sweep.h"
#include "backwater/sweep_svg.h"
#include "checks/channel_checks.h"
#include "platform/web/web_dialog.h"
#include "platform/web/web_page.h"

// pelvarin_page.js: the panels beside and under the window, and the text of
// the chain editor.
extern "C" void showBackwaterOutputs(const char* summaryPath, const char* picturePath);
extern "C" void hideBackwaterOutputs();
extern "C" void showChainOutputs(const char* summaryPath, const char* picturePath);
extern "C" void hideChainOutputs();
extern "C" void showSweepOutputs(const char* picturePath, long rows);
extern "C" void hideSweepOutputs();
extern "C" void storeChainText(const char* path);

namespace {

// The storage of the commands, for the page's whole life.
BackwaterRun run;
ChainInput chainInput;
ChainWork chainWork;
ChainResult chainResult;
SweepSpec sweepSpec;
SweepPoint sweepPoints[VALUE_RANGE_MAX_ROWS];

// The outputs beyond the report, in a folder of their own apart from the
// reports (whose names all end in ".txt"), each there only while the page
// takes it over.
constexpr const char* OUTPUT_FOLDER = "/.page";
constexpr const char* SUMMARY = "/.page/summary";
constexpr const char* PICTURE = "/.page/profile";
constexpr const char* MARCH = "/.page/march";
constexpr const char* CHAIN_TEXT = "/.page/chain";
constexpr const char* CHAIN_SUMMARY = "/.page/chain-summary";
constexpr const char* CHAIN_PICTURE = "/.page/chain-profile";
constexpr const char* CHAIN_STATIONS = "/.page/chain-stations";
constexpr const char* SWEEP_ROWS = "/.page/sweep";
constexpr const char* SWEEP_PICTURE = "/.page/sweep-picture";

// The places of each command's download links (data-downloads).
constexpr const char* WINDOW_LINKS = "window";
constexpr const char* CHAIN_LINKS = "chain";
constexpr const char* SWEEP_LINKS = "sweep";

// The chain's name where the editor gives none: the FILE of the messages
// and the stem of the outputs' names.
constexpr const char* CHAIN_NAME = "kette.txt";
constexpr int NAME_SIZE = 64;

// The fields a sweep does not need: an empty one is left out, so that the
// sweep's own texts of them apply, as where the console is not given them.
constexpr int UNNEEDED[] = {IDC_L, IDC_PA, IDC_WSP, IDC_FILE};

template <class Run>
void writeOutput(const char* path, Run write) {
    if (std::FILE* file = std::fopen(path, "wb")) {
        write(file);
        std::fclose(file);
    }
}

// The report's name without ".txt", followed by `extension`.
void siblingName(const char* report, const char* extension, char (&name)[REPORT_NAME_SIZE + 8]) {
    std::snprintf(name, sizeof name, "%.*s%s", static_cast<int>(std::strlen(report) - 4), report, extension);
}

bool calculate() {
    // The last command's outputs belong to it: off the page before this one runs.
    withdrawDownloads(WINDOW_LINKS);
    hideBackwaterOutputs();
    WebDialog dialog;
    if (runCalculateCommand(dialog, run) != CommandEnd::Completed) return false;

    // The name the command gave its report, from the field as it read it.
    char field[FIELD_BUFFER_SIZE];
    dialog.readField(IDC_FILE, field, FIELD_BUFFER_SIZE);
    char report[REPORT_NAME_SIZE];
    composeReportName(field, report);
    offerDownload(WINDOW_LINKS, report, report, "Bericht herunterladen");
    // The link holds the report's bytes now. The name stays taken for the
    // page's life, as the file stays in the Windows program's folder, so
    // that a second report of that name is refused; the folder's copy of the
    // bytes, which nothing reads again, goes, or every command would leave
    // its report in the page's memory for good.
    truncate(report, 0);

    writeOutput(SUMMARY, [](std::FILE* f) { writeSummary(f, run); });
    writeOutput(PICTURE, [](std::FILE* f) { writeProfileSvg(f, run); });
    writeOutput(MARCH, [](std::FILE* f) { writeMarchCsv(f, run); });
    char name[REPORT_NAME_SIZE + 8];
    siblingName(report, ".csv", name);
    offerDownload(WINDOW_LINKS, MARCH, name, "1-m-Schritte als CSV");
    siblingName(report, ".svg", name);
    offerDownload(WINDOW_LINKS, PICTURE, name, "Laengsschnitt als SVG");
    showBackwaterOutputs(SUMMARY, PICTURE);
    std::remove(SUMMARY);
    std::remove(PICTURE);
    std::remove(MARCH);
    return true;
}

// `name` without its last extension, followed by `extension`.
void withExtension(const char* name, const char* extension, char (&out)[NAME_SIZE + 8]) {
    const char* dot = std::strrchr(name, '.');
    const int stem = dot != nullptr && dot != name ? static_cast<int>(dot - name) : static_cast<int>(std::strlen(name));
    std::snprintf(out, sizeof out, "%.*s%s", stem, name, extension);
}

// The chain editor's command: the text of the editor read as the console
// reads FILE, its messages as the console's lines CAPTION: TEXT, with the
// editor's file name for FILE.
bool computeChainText() {
    withdrawDownloads(CHAIN_LINKS);
    hideChainOutputs();
    WebDialog dialog;
    char name[NAME_SIZE];
    readPageInput("chain_name", name, NAME_SIZE);
    if (name[0] == '\0') std::snprintf(name, sizeof name, "%s", CHAIN_NAME);

    // The text crosses as the bytes a saved file holds (UTF-8), through the
    // in-memory folder, and is read there as the console reads its file.
    storeChainText(CHAIN_TEXT);
    std::FILE* file = std::fopen(CHAIN_TEXT, "rb");
    if (file == nullptr) {
        char text[NAME_SIZE + 64];
        std::snprintf(text, sizeof text, "%s: %s", name, chain_text::NOT_READABLE);
        dialog.showMessage(text, chain_text::CAPTION_FILE_ERROR);
        return false;
    }
    ChainFileError error{};
    const ChainFileOutcome outcome = readChainFile(file, chainInput, error);
    std::fclose(file);
    std::remove(CHAIN_TEXT);
    if (outcome != ChainFileOutcome::Read) {
        char text[NAME_SIZE + sizeof error.reason + 32];
        if (outcome == ChainFileOutcome::Malformed) {
            std::snprintf(text, sizeof text, "%s: %s %ld: %s", name, chain_text::LINE, error.line, error.reason);
        } else {
            std::snprintf(text, sizeof text, "%s: %s", name, chain_text::NOT_READABLE);
        }
        dialog.showMessage(text, outcome == ChainFileOutcome::Malformed ? chain_text::CAPTION_ERROR
                                                                          : chain_text::CAPTION_FILE_ERROR);
        return false;
    }
    computeChain(chainInput, chainWork, chainResult);
    if (!chainResult.solved) {
        dialog.showMessage(chainResult.failure, chain_text::CAPTION_ERROR);
        return false;
    }
    for (int w = 0; w < CHAIN_WARNING_COUNT; ++w) {
        if (chainResult.warned[w]) dialog.showMessage(chain_text::WARNINGS[w].text, chain_text::CAPTION_WARNING);
    }
    writeOutput(CHAIN_SUMMARY, [](std::FILE* f) { writeChainSummary(f, chainInput, chainResult); });
    writeOutput(CHAIN_STATIONS, [](std::FILE* f) { writeChainCsv(f, chainInput, chainResult); });
    writeOutput(CHAIN_PICTURE, [](std::FILE* f) { writeChainSvg(f, chainInput, chainResult); });
    char output[NAME_SIZE + 8];
    withExtension(name, ".csv", output);
    offerDownload(CHAIN_LINKS, CHAIN_STATIONS, output, "Stationen als CSV");
    withExtension(name, ".svg", output);
    offerDownload(CHAIN_LINKS, CHAIN_PICTURE, output, "Laengsschnitt als SVG");
    showChainOutputs(CHAIN_SUMMARY, CHAIN_PICTURE);
    std::remove(CHAIN_SUMMARY);
    std::remove(CHAIN_STATIONS);
    std::remove(CHAIN_PICTURE);
    return true;
}

// Refusals of the sweep panel's own inputs, which the console refuses as
// usage errors before anything is computed.
constexpr const char* SWEEP_NAME_REFUSED =
    "Parameterstudie: variiert wird eines der Felder Q, hu, kst, Iso, bso, m, n oder beta";
constexpr const char* SWEEP_RANGE_REFUSED =
    "Parameterstudie: bitte von, bis und Schritt kontrollieren (von <= bis, Schritt > 0, "
    "hoechstens 100000 Werte, jeder Schritt muss den Wert erhoehen)";

// The design sweep: the window's fields, one of them varied from, to, step
// as the sweep panel gives them; its rows as the console writes them.
bool runDesignSweep() {
    withdrawDownloads(SWEEP_LINKS);
    hideSweepOutputs();
    WebDialog dialog;
    SweepSpec& spec = sweepSpec;
    spec = SweepSpec{};
    static char name[FIELD_BUFFER_SIZE];
    readPageInput("sweep_name", name, FIELD_BUFFER_SIZE);
    if (!sweepableField(name, spec.sweptControl)) {
        dialog.showMessage(SWEEP_NAME_REFUSED, CAPTION_ERROR);
        return false;
    }
    spec.sweptName = name;
    char range[3 * FIELD_BUFFER_SIZE];
    const bool plain = readPageRange("sweep", FIELD_BUFFER_SIZE, range);
    if (!plain || !parseValueRange(range, spec.range)) {
        dialog.showMessage(SWEEP_RANGE_REFUSED, CAPTION_ERROR);
        return false;
    }
    for (const Field& field : PELVARIN_FIELD_LIST) {
        if (field.role != FieldRole::Input || spec.fieldCount == SWEEP_FIELD_MAX) continue;
        char* text = spec.texts[spec.fieldCount];
        dialog.readField(field.controlId, text, FIELD_BUFFER_SIZE);
        bool unneeded = false;
        for (int control : UNNEEDED) unneeded |= field.controlId == control;
        if (unneeded && text[0] == '\0') continue;
        spec.controls[spec.fieldCount++] = field.controlId;
    }
    // The console's defaults of the fields left out (its UNNEEDED texts).
    const struct {
        int control;
        const char* text;
    } defaults[] = {{IDC_L, "1"}, {IDC_PA, "1"}, {IDC_WSP, "100"}};
    for (const auto& d : defaults) {
        bool given = false;
        for (int f = 0; f < spec.fieldCount; ++f) given |= spec.controls[f] == d.control;
        if (given || spec.fieldCount == SWEEP_FIELD_MAX) continue;
        spec.controls[spec.fieldCount] = d.control;
        std::snprintf(spec.texts[spec.fieldCount++], FIELD_BUFFER_SIZE, "%s", d.text);
    }
    bool written = false;
    writeOutput(SWEEP_ROWS, [&](std::FILE* f) { written = writeSweep(f, spec, 1, sweepPoints); });
    if (!written) {
        std::remove(SWEEP_ROWS);
        return false;
    }
    writeOutput(SWEEP_PICTURE, [&](std::FILE* f) { writeSweepSvg(f, spec, sweepPoints, spec.range.rows); });
    char output[FIELD_BUFFER_SIZE + 24];
    std::snprintf(output, sizeof output, "Parameterstudie_%s.csv", name);
    offerDownload(SWEEP_LINKS, SWEEP_ROWS, output, "Werte als CSV");
    std::snprintf(output, sizeof output, "Parameterstudie_%s.svg", name);
    offerDownload(SWEEP_LINKS, SWEEP_PICTURE, output, "Bild als SVG");
    showSweepOutputs(SWEEP_PICTURE, spec.range.rows);
    std::remove(SWEEP_ROWS);
    std::remove(SWEEP_PICTURE);
    return true;
}

const PageCommand COMMANDS[] = {{'k', computeChainText}, {'s', runDesignSweep}};

}  // namespace

int main() {
    mkdir(OUTPUT_FOLDER, 0777);
    // Escape does nothing in Pelvarin's window: Enter (its default button)
    // calculates, Quit alone ends it.
    servePage(PageProgram{calculate, false, COMMANDS, 2});
    return 0;
}
