// Pelvarin's page: the window's command in a browser. After a command that
// ran to its end the page offers its report for download, and shows what the
// console program writes beyond it: the summary, the longitudinal section
// and the 1 m march as CSV.
#include <emscripten.h>

#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "backwater/backwater_outputs.h"
#include "backwater/calculate_command.h"
#include "backwater/pelvarin_fields.h"
#include "backwater/profile_svg.h"
#include "backwater/report_file.h"
#include "platform/web/web_dialog.h"

namespace {

// The storage of the command, for the page's whole life.
BackwaterRun run;

// The outputs beyond the report lie apart from the reports, whose names all
// end in ".txt".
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

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int pelvarinCalculate() {
    WebDialog dialog;
    if (runCalculateCommand(dialog, run) != CommandEnd::Completed) return 0;

    // The name the command gave its report, from the field as it read it.
    char field[FIELD_BUFFER_SIZE];
    dialog.readField(IDC_FILE, field, FIELD_BUFFER_SIZE);
    char report[REPORT_NAME_SIZE];
    composeReportName(field, report);
    offerDownload(report, report, "Bericht herunterladen");

    writeOutput(SUMMARY, writeSummary);
    writeOutput(PICTURE, writeProfileSvg);
    writeOutput(MARCH, writeMarchCsv);
    char name[REPORT_NAME_SIZE + 8];
    siblingName(report, ".csv", name);
    offerDownload(MARCH, name, "1-m-Schritte als CSV");
    siblingName(report, ".svg", name);
    offerDownload(PICTURE, name, "Laengsschnitt als SVG");
    runPageScript("Page.showBackwaterOutputs()");
    return 1;
}

int main() {
    mkdir("/.page", 0777);
    return 0;
}
