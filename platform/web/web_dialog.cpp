/*
 * Passes each DialogPort call on to the page's script through functions declared with EM_JS. The
 * message function is asynchronous, so showMessage returns only after the page's promise settles.
 */
#include "platform/web/web_dialog.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, pageReadField, (int id, char* buffer, int size), { Page.readField(id, buffer, size); });
EM_JS(void, pageWriteField, (int id, const char* text), { Page.writeField(id, text); });
EM_ASYNC_JS(void, pageShowMessage, (const char* text, const char* caption), {
    await Page.showMessage(text, caption);
});
// clang-format on

void WebDialog::readField(int controlId, char* buffer, int bufferSize) {
    // A buffer with no room is left untouched.
    if (bufferSize <= 0) return;
    pageReadField(controlId, buffer, bufferSize);
}

void WebDialog::writeField(int controlId, const char* text) {
    pageWriteField(controlId, text);
}

void WebDialog::showMessage(const char* text, const char* caption) {
    pageShowMessage(text, caption);
}
