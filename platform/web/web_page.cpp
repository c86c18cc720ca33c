#include "platform/web/web_page.h"

#include <emscripten.h>

namespace {

// The program the page serves, for the page's whole life.
PageProgram served{nullptr, false};

}  // namespace

// clang-format off
EM_JS(void, pageServe, (int escapeQuits), { Page.serve(escapeQuits !== 0); });
EM_JS(void, pageOfferFile, (const char* path, const char* name, const char* label), {
    Page.offerFile(UTF8ToString(path), Page.decode(name), UTF8ToString(label));
});
EM_JS(void, pageWithdrawFiles, (), { Page.withdrawFiles(); });
// clang-format on

// What "Calculate" calls in the page (page.js), the one entry the module
// exports besides main.
extern "C" EMSCRIPTEN_KEEPALIVE int pageCalculate() {
    return served.calculate != nullptr && served.calculate();
}

void servePage(const PageProgram& program) {
    served = program;
    pageServe(program.escapeQuits);
}

void offerDownload(const char* path, const char* name, const char* label) {
    pageOfferFile(path, name, label);
}

void withdrawDownloads() {
    pageWithdrawFiles();
}
