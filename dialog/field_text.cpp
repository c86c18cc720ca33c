#include "dialog/field_text.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "text/decimal_text.h"

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* skipSpace(const char* p) {
    while (isSpace(*p)) ++p;
    return p;
}

}  // namespace

double parseDecimalField(const char* text) {
    const char* p = skipSpace(text);
    bool negative = false;
    bool signed_ = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        signed_ = true;
        ++p;
    }
    if (signed_ && std::strncmp(p, "INF", 3) == 0) {
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (signed_ && std::strncmp(p, "NAN", 3) == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }

    // The longest prefix of the form digits [. digits] [e [sign] digits]
    // with at least one mantissa digit, correctly rounded; beyond the range
    // of a double infinity, below half the smallest subnormal zero. A second
    // sign is no number: "--5" reads 0.
    if (!isDigit(*p) && *p != '.') return 0.0;
    double value = 0.0;
    if (readDecimal(p, p + std::strlen(p), value) == p) return 0.0;  // no digit: no number, no sign
    return negative ? -value : value;
}

std::int32_t parseIntegerField(const char* text) {
    const char* p = skipSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Unsigned arithmetic wraps modulo 2^32 without undefined behaviour; the
    // conversion to a signed 32-bit value keeps the same bits.
    std::uint32_t value = 0;
    while (isDigit(*p)) {
        value = value * 10u + static_cast<std::uint32_t>(*p - '0');
        ++p;
    }
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}
