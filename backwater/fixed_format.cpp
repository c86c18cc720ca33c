#include "backwater/fixed_format.h"

#include <cstdint>

#include "core/bits.h"
#include "core/natural.h"

using namespace fixed_format;

namespace {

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

// The general case, exact for every finite double and precision: the value
// M 2^E times 10^N as a natural number, rounded to an integer half to even.
int formatExactly(std::uint64_t M, int E, int precision, char (&out)[FIXED_TEXT_SIZE], int length) {
    Natural units(M);
    for (int i = 0; i < precision; ++i) units.multiply(10);
    if (E >= 0) {
        units.shiftLeft(E);
    } else {
        const int shift = -E;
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

}  // namespace

int formatFixed(double value, int precision, char (&out)[FIXED_TEXT_SIZE]) {
    const std::uint64_t bits = bitCast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFFu;
    if (precision < 0) precision = 0;
    if (precision > FIXED_MAX_PRECISION) precision = FIXED_MAX_PRECISION;

    int length = 0;
    if (bits >> 63) out[length++] = '-';
    // Infinities and NaNs as the C library on Linux writes them: the sign
    // from the sign bit, the same text on every platform.
    if (biased == 0x7FF) return copy(fraction == 0 ? "inf" : "nan", out, length);

    // |value| = M 2^E.
    const std::uint64_t M = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int E = (biased == 0 ? 1 : biased) - 1075;
    if (E >= 0 || precision > 3) return formatExactly(M, E, precision, out, length);

    // The common case, |value| below 2^53 and up to three decimals.
    const std::uint64_t units = unitsOf(M, E, precision);
    char digits[24];
    char* const end = digits + sizeof digits;
    const char* p = writeDigitsBefore(end, units, precision + 1);
    for (; p < end - precision; ++p) out[length++] = *p;
    if (precision > 0) {
        out[length++] = '.';
        for (; p < end; ++p) out[length++] = *p;
    }
    return length;
}

char* appendFixed(char* out, double value, int width, int precision) {
    char text[FIXED_TEXT_SIZE];
    const int length = formatFixed(value, precision, text);
    for (int pad = width - length; pad > 0; --pad) *out++ = ' ';
    for (int i = 0; i < length; ++i) *out++ = text[i];
    return out;
}
