// Quostel's page: the window's command in a browser, with the results the
// console program adds with --extra in fields of their own.
#include <emscripten.h>

#include "calculator/uniform_flow_command.h"
#include "platform/web/web_dialog.h"

extern "C" EMSCRIPTEN_KEEPALIVE int quostelCalculate() {
    WebDialog dialog;
    return runUniformFlowCommand(dialog, QuostelOutputs{true, false}) == CommandEnd::Completed;
}

int main() {
    // Escape is the window's cancel command, which closes the calculator.
    runPageScript("Page.escapeQuits = true");
    return 0;
}
