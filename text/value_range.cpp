/*
 * Parses "FROM:TO:STEP" by cutting the text at its first two colons and reading each piece as one
 * whole decimal, then counts the rows and checks that every value rises above the one before;
 * rangeValue forms each value and clamps it to TO.
 */
#include "text/value_range.h"

#include <cmath>
#include <cstring>

#include "text/decimal_text.h"

namespace {

// One decimal number filling [begin, end) exactly.
bool parseNumber(const char* begin, const char* end, double& value) {
    // An empty piece, as in "1::2", is refused.
    if (begin == end) return false;
    return readDecimal(begin, end, value) == end && std::isfinite(value);
}

}  // namespace

bool parseValueRange(const char* text, ValueRange& range) {
    const char* firstColon = std::strchr(text, ':');
    if (firstColon == nullptr) return false;
    const char* secondColon = std::strchr(firstColon + 1, ':');
    if (secondColon == nullptr) return false;
    const char* end = text + std::strlen(text);
    if (!parseNumber(text, firstColon, range.from) || !parseNumber(firstColon + 1, secondColon, range.to) ||
        !parseNumber(secondColon + 1, end, range.step)) {
        return false;
    }
    if (!(range.from <= range.to && range.step > 0.0)) return false;
    // The tiny factor counts a TO reached only up to rounding: 0:0.3:0.1 gives 2.9999999999999996
    // steps, lifted just above 3, so 4 rows.
    const double steps = std::floor((range.to - range.from) / range.step * (1.0 + 1e-12));
    if (!(steps < VALUE_RANGE_MAX_ROWS)) return false;
    range.rows = static_cast<long>(steps) + 1;
    // One row per value: every value must lie beyond the one before.
    for (long i = 1; i < range.rows; ++i) {
        if (!(rangeValue(range, i) > rangeValue(range, i - 1))) return false;
    }
    return true;
}

double rangeValue(const ValueRange& range, long i) {
    const double value = range.from + static_cast<double>(i) * range.step;
    // Keeps a last value like 3 × 0.1 = 0.30000000000000004 from passing TO.
    return value > range.to ? range.to : value;
}
