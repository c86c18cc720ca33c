#include "calculator/result_format.h"

#include "text/decimal_text.h"

void formatResultValue(double value, char (&text)[RESULT_TEXT_SIZE]) {
    // printf's "%.5g" in the "C" locale, written by our own exact
    // conversion, so that the text is the same on every platform.
    static_assert(RESULT_TEXT_SIZE >= DECIMAL_TEXT_SIZE, "room for any text of writeGeneral");
    char written[DECIMAL_TEXT_SIZE];
    const int length = writeGeneral(value, 5, written);
    for (int i = 0; i < length; ++i) text[i] = written[i];
    text[length] = '\0';
}
