#include "text/fixed_format.h"

#include <cstdint>

#include "core/bits.h"
#include "text/natural.h"

namespace {

// The largest number formed: M 10^FIXED_MAX_PRECISION 2^E for the largest
// double, M below 2^53 and E up to 971.
static_assert(53 + naturalBitsOfPowerOfTen(FIXED_MAX_PRECISION) + 971 <= Natural::BITS,
              "a Natural holds the units of the largest double");

// Writes the decimal digits of `units` (the value in units of 10^-precision)
// with the point before the last `precision` of them, after `length`
// characters already in `out`.
int writeUnits(Natural units, int precision, char (&out)[FIXED_TEXT_SIZE], int length) {
    char digits[FIXED_TEXT_SIZE];
    int count = 0;
    while ((units.size > 0 || count <= precision) && count < FIXED_TEXT_SIZE) {
        digits[count++] = static_cast<char>('0' + units.divide(10));
    }
    for (int i = count - 1; i >= 0 && length < FIXED_TEXT_SIZE - 1; --i) {
        out[length++] = digits[i];
        if (i == precision && precision > 0) out[length++] = '.';
    }
    return length;
}

// Exact for every finite double and precision: the value M 2^E times 10^N
// as a natural number, rounded to an integer half to even.
int writeExactly(BinaryMagnitude magnitude, int precision, char (&out)[FIXED_TEXT_SIZE], int length) {
    Natural units(magnitude.significand);
    for (int i = 0; i < precision; ++i) units.multiply(10);
    if (magnitude.exponent >= 0) {
        units.shiftLeft(magnitude.exponent);
    } else {
        const int shift = -magnitude.exponent;
        const bool half = units.bit(shift - 1);
        const bool beyondHalf = units.anyBelow(shift - 1);
        units.shiftRight(shift);
        if (half && (beyondHalf || units.odd())) units.add(1u);
    }
    return writeUnits(units, precision, out, length);
}

int copy(const char* text, char (&out)[FIXED_TEXT_SIZE], int length) {
    while (*text != '\0') out[length++] = *text++;
    return length;
}

// `value` with `precision` decimals in `out`; answers the length.
int writeFixed(double value, int precision, char (&out)[FIXED_TEXT_SIZE]) {
    const DoubleFields fields = fieldsOf(value);
    int length = 0;
    if (fields.negative) out[length++] = '-';
    // Infinities and NaNs as the C library on Linux writes them: the sign
    // from the sign bit, the same text on every platform.
    if (fields.biased == DOUBLE_SPECIAL) return copy(fields.mantissa == 0 ? "inf" : "nan", out, length);
    return writeExactly(magnitudeOf(fields), precision, out, length);
}

}  // namespace

char* fixed_format::appendExactly(char* out, double value, int width, int precision) {
    if (precision < 0) precision = 0;
    if (precision > FIXED_MAX_PRECISION) precision = FIXED_MAX_PRECISION;
    char text[FIXED_TEXT_SIZE];
    const int length = writeFixed(value, precision, text);
    for (int pad = width - length; pad > 0; --pad) *out++ = ' ';
    for (int i = 0; i < length; ++i) *out++ = text[i];
    return out;
}
