#include "dialog/field_reader.h"

#include <cmath>
#include <limits>

#include "dialog/field_text.h"

const char* FieldReader::text(int controlId) {
    dialog_.readField(controlId, buffer_, FIELD_BUFFER_SIZE);
    return buffer_;
}

double FieldReader::decimal(int controlId) {
    // No field takes an infinite value: "+INF", "1e309" and the like read as
    // NaN, which fails every range test, so each gets its field's message.
    const double value = parseDecimalField(text(controlId));
    return std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

std::int32_t FieldReader::integer(int controlId) {
    return parseIntegerField(text(controlId));
}

bool FieldReader::refuse(const char* message) {
    return refuse(message, captions_.error);
}

bool FieldReader::refuse(const char* message, const char* caption) {
    dialog_.showMessage(message, caption);
    return false;
}

void FieldReader::warn(const char* message) {
    dialog_.showMessage(message, captions_.warning);
}
