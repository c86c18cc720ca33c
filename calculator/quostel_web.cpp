// Quostel's page: the window's command in a browser, with the results the
// console program adds with --extra in fields of their own.
#include "calculator/uniform_flow_command.h"
#include "platform/web/web_dialog.h"
#include "platform/web/web_page.h"

namespace {

bool calculate() {
    WebDialog dialog;
    return runUniformFlowCommand(dialog, QuostelOutputs{true, false}) == CommandEnd::Completed;
}

}  // namespace

int main() {
    // Escape is the window's cancel command, which closes the calculator.
    servePage(PageProgram{calculate, true});
    return 0;
}
