// The browser side of the dialog interface: a command reads and writes the
// fields of the page and shows its messages in the page's modal box,
// waiting (the module suspended, by Asyncify) until the user dismisses it.
// Field texts cross as Windows-1252 bytes, as the Windows program reads
// them; page.js holds the other half.
#pragma once

#include "dialog/dialog_port.h"

class WebDialog final : public DialogPort {
public:
    void readField(int controlId, char* buffer, int bufferSize) override;
    void writeField(int controlId, const char* text) override;
    void showMessage(const char* text, const char* caption) override;
};
