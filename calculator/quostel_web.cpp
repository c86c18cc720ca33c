// Quostel's page: the window's command in a browser, with the results the
// console program adds with --extra in fields of their own, and the rating
// table by discharge beside it (quostel --table Q=FROM:TO:STEP, with --extra
// where its box is checked): the window's channel, the depth of uniform flow
// for each discharge of the range and the results at it, shown in the page
// and offered as CSV with the console's bytes.
#include <cstdio>

#include <emscripten.h>
#include <sys/stat.h>

#include "calculator/uniform_flow_command.h"
#include "checks/channel_checks.h"
#include "platform/web/web_dialog.h"
#include "platform/web/web_page.h"

namespace {

constexpr const char* OUTPUT_FOLDER = "/.page";
constexpr const char* TABLE = "/.page/table";
constexpr const char* TABLE_LINKS = "table";
// Rows of the table shown in the page; the download holds them all.
constexpr int ROWS_SHOWN = 200;

constexpr const char* RANGE_REFUSED =
    "Abflusstafel: bitte Q von, bis und Schritt kontrollieren (0 < von <= bis, Schritt > 0, "
    "hoechstens 100000 Zeilen, jeder Schritt muss Q erhoehen)";

// clang-format off
// The table beside the window: the first `rows` lines of the CSV at `path`
// as an HTML table, and how many rows the file has.
EM_JS(void, showDischargeTable, (const char* path, int rows), {
    var text = FS.readFile(UTF8ToString(path), { encoding: 'utf8' });
    var lines = text.split('\n').filter(function (line) { return line !== ""; });
    var table = document.getElementById('table');
    table.textContent = "";
    var head = table.createTHead().insertRow();
    lines[0].split(',').forEach(function (name) {
        var th = document.createElement('th');
        th.textContent = name;
        head.appendChild(th);
    });
    var body = table.createTBody();
    lines.slice(1, 1 + rows).forEach(function (line) {
        var row = body.insertRow();
        line.split(',').forEach(function (cell) { row.insertCell().textContent = cell; });
    });
    var count = lines.length - 1;
    document.getElementById('table_rows').textContent = count + (count === 1 ? " Zeile" : " Zeilen") +
        (count > rows ? ", die ersten " + rows + " hier gezeigt" : "");
    document.getElementById('table_outputs').hidden = false;
});
EM_JS(void, hideDischargeTable, (), {
    document.getElementById('table_outputs').hidden = true;
    document.getElementById('table').textContent = "";
});
// clang-format on

bool calculate() {
    WebDialog dialog;
    return runUniformFlowCommand(dialog, QuostelOutputs{true, false}) == CommandEnd::Completed;
}

// The rating table by discharge: its range from the panel, the channel
// from the window's fields, read and checked as the console reads them.
bool computeDischargeTable() {
    withdrawDownloads(TABLE_LINKS);
    hideDischargeTable();
    WebDialog dialog;
    char text[3 * FIELD_BUFFER_SIZE];
    const bool plain = readPageRange("table", FIELD_BUFFER_SIZE, text);
    ValueRange range{};
    if (!plain || !parseDischargeRange(text, range)) {
        dialog.showMessage(RANGE_REFUSED, CAPTION_ERROR);
        return false;
    }
    std::FILE* out = std::fopen(TABLE, "wb");
    if (out == nullptr) return false;
    const CommandEnd end = runRatingTableCommand(dialog, range, true, QuostelOutputs{pageInputChecked("table_extra"), false},
                                                 out);
    std::fclose(out);
    if (end == CommandEnd::Completed) {
        offerDownload(TABLE_LINKS, TABLE, "Abflusstafel.csv", "Abflusstafel als CSV");
        showDischargeTable(TABLE, ROWS_SHOWN);
    }
    std::remove(TABLE);
    return end == CommandEnd::Completed;
}

const PageCommand COMMANDS[] = {{'t', computeDischargeTable}};

}  // namespace

int main() {
    mkdir(OUTPUT_FOLDER, 0777);
    // Escape is the window's cancel command, which closes the calculator.
    servePage(PageProgram{calculate, true, COMMANDS, 1});
    return 0;
}
