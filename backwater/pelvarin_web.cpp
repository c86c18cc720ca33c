// Pelvarin's page: the window's command in a browser. After a command that
// ran to its end the page offers its report for download, and shows what the
// console program writes beyond it: the summary, the longitudinal section
// and the 1 m march as CSV. Each command's outputs replace the last one's,
// whose links and bytes go (pelvarin_page.js shows them).
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "backwater/backwater_outputs.h"
#include "backwater/calculate_command.h"
#include "backwater/pelvarin_fields.h"
#include "backwater/profile_svg.h"
#include "backwater/report_file.h"
#include "platform/web/web_dialog.h"
#include "platform/web/web_page.h"

// pelvarin_page.js: the panel beside the window.
extern "C" void showBackwaterOutputs(const char* summaryPath, const char* picturePath);
extern "C" void hideBackwaterOutputs();

namespace {

// The storage of the command, for the page's whole life.
BackwaterRun run;

// The outputs beyond the report, in a folder of their own apart from the
// reports (whose names all end in ".txt"), each there only while the page
// takes it over.
constexpr const char* OUTPUT_FOLDER = "/.page";
constexpr const char* SUMMARY = "/.page/summary";
constexpr const char* PICTURE = "/.page/profile";
constexpr const char* MARCH = "/.page/march";

void writeOutput(const char* path, void (*write)(std::FILE*, const BackwaterRun&)) {
    if (std::FILE* file = std::fopen(path, "wb")) {
        write(file, run);
        std::fclose(file);
    }
}

// The report's name without ".txt", followed by `extension`.
void siblingName(const char* report, const char* extension, char (&name)[REPORT_NAME_SIZE + 8]) {
    std::snprintf(name, sizeof name, "%.*s%s", static_cast<int>(std::strlen(report) - 4), report, extension);
}

bool calculate() {
    // The last command's outputs belong to it: off the page before this one runs.
    withdrawDownloads();
    hideBackwaterOutputs();
    WebDialog dialog;
    if (runCalculateCommand(dialog, run) != CommandEnd::Completed) return false;

    // The name the command gave its report, from the field as it read it.
    char field[FIELD_BUFFER_SIZE];
    dialog.readField(IDC_FILE, field, FIELD_BUFFER_SIZE);
    char report[REPORT_NAME_SIZE];
    composeReportName(field, report);
    offerDownload(report, report, "Bericht herunterladen");
    // The link holds the report's bytes now. The name stays taken for the
    // page's life, as the file stays in the Windows program's folder, so
    // that a second report of that name is refused; the folder's copy of the
    // bytes, which nothing reads again, goes, or every command would leave
    // its report in the page's memory for good.
    truncate(report, 0);

    writeOutput(SUMMARY, writeSummary);
    writeOutput(PICTURE, writeProfileSvg);
    writeOutput(MARCH, writeMarchCsv);
    char name[REPORT_NAME_SIZE + 8];
    siblingName(report, ".csv", name);
    offerDownload(MARCH, name, "1-m-Schritte als CSV");
    siblingName(report, ".svg", name);
    offerDownload(PICTURE, name, "Laengsschnitt als SVG");
    showBackwaterOutputs(SUMMARY, PICTURE);
    std::remove(SUMMARY);
    std::remove(PICTURE);
    std::remove(MARCH);
    return true;
}

}  // namespace

int main() {
    mkdir(OUTPUT_FOLDER, 0777);
    // Escape does nothing in Pelvarin's window: Enter (its default button)
    // calculates, Quit alone ends it.
    servePage(PageProgram{calculate, false});
    return 0;
}
