// How a command reads and checks its fields: each field is read into one
// buffer right before its test, parsed, stored and tested; the first failing
// test shows its message and ends the command, a warning shows and goes on.
//
//   x = r.decimal(IDC_X);
//   if (!(x > 0.0 && x <= X_MAX)) return r.refuse(CHECK_X);
//   if (x > X_HIGH) r.warn(WARN_X_HIGH);
//
// Each test asks whether the value lies inside its range, so that a NaN
// fails it; a value that is not finite is read as NaN.
#pragma once

#include <cstdint>

#include "dialog/dialog_port.h"

// The captions of a failed check's message and of a warning.
struct CheckCaptions {
    const char* error;
    const char* warning;
};

class FieldReader {
public:
    FieldReader(DialogPort& dialog, CheckCaptions captions) : dialog_(dialog), captions_(captions) {}

    // The field's text, at most FIELD_BUFFER_SIZE - 1 characters; valid until
    // the next read.
    const char* text(int controlId);
    // The field's decimal value; NaN where it is not finite (an infinity or
    // a NaN written out, or beyond the range of a double).
    double decimal(int controlId);
    std::int32_t integer(int controlId);

    // Shows a failed check's message, with the error caption unless another
    // is named; answers false, which ends the reading.
    bool refuse(const char* message);
    bool refuse(const char* message, const char* caption);
    // Shows a warning; the reading goes on.
    void warn(const char* message);

private:
    DialogPort& dialog_;
    CheckCaptions captions_;
    char buffer_[FIELD_BUFFER_SIZE] = {};
};
