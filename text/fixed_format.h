// A double in fixed notation, as printf's "%<width>.<precision>f" writes it:
// the exact binary value rounded to the decimals, ties to even, "." as
// decimal point, a "-" for a negative sign bit (so "-0.00" for -0.001), and
// "inf", "nan" with the sign of their sign bit as the C library on Linux
// writes them, right-aligned with spaces in the width. The same text on
// every platform, with no C library and no locale involved.
//
// One writer for every fixed-point number of the project: appendFixed, with
// the width and the decimals fixed where the code is written, as the report
// has them in its head and in its rows. Values below 2^52 with up to three
// decimals (every number a sound report shows) are written straight into
// the output with no division but by constants, exactly (see
// fixed_format::unitsOf); the rest, and more decimals, take the exact way on
// natural numbers (fixed_format::appendExactly).
#pragma once

#include <cstdint>
#include <cstring>

#include "core/bits.h"

// Most decimals served.
constexpr int FIXED_MAX_PRECISION = 17;

// Longest text: the sign, 309 integer digits, the point and the decimals.
constexpr int FIXED_TEXT_SIZE = 1 + 309 + 1 + FIXED_MAX_PRECISION + 8;

// Appends `value` as printf's "%<WIDTH>.<PRECISION>f" writes it. `out` must
// have room for FIXED_TEXT_SIZE + WIDTH characters; answers the end of what
// was written (no NUL).
template <int WIDTH, int PRECISION>
char* appendFixed(char* out, double value);

namespace fixed_format {

// The exact way, for every double, width and precision 0 to
// FIXED_MAX_PRECISION: what appendFixed writes, with the same room needed.
char* appendExactly(char* out, double value, int width, int precision);

// The largest decimals of the way without division, and the first magnitude
// it leaves to the exact way: 2^52, the biased exponent 1075.
constexpr int QUICK_MAX_PRECISION = 3;
constexpr int QUICK_BIASED_LIMIT = DOUBLE_BIAS + DOUBLE_MANTISSA_BITS;

// 10^k for k = 0 to 19, the powers of ten within 64 bits.
constexpr struct PowersOfTen {
    std::uint64_t value[20];
    constexpr PowersOfTen() : value{} {
        value[0] = 1;
        for (int k = 1; k < 20; ++k) value[k] = value[k - 1] * 10;
    }
    constexpr std::uint64_t operator[](int k) const { return value[k]; }
} POWERS_OF_TEN;

// The two decimal digits of 0 to 99, for writing numbers two digits at a
// time.
constexpr struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text{} {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
} DIGIT_PAIRS;

constexpr char SPACES[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// |value| = M 2^E below 2^53 (E < 0) in units of 10^-precision, precision
// 0 to 3, rounded half to even. Exact by construction: M 10^precision is
// below 2^53 1000 < 2^63, so the product, its shift by -E and the rest that
// the shift drops are formed without rounding, and the rest, compared with
// half a unit, rounds the quotient as printf rounds the exact binary value.
// The units stay below 2^53 1000 < 10^19.
inline std::uint64_t unitsOf(std::uint64_t M, int E, int precision) {
    const int shift = -E;  // at least 1
    if (shift >= 64) return 0;  // below half a unit
    const std::uint64_t scaled = M * POWERS_OF_TEN[precision];
    const std::uint64_t units = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    return units + ((rest > half) | ((rest == half) & (units & 1)));
}

// Writes the two digits of pair (0 to 99) just before p; answers p - 2.
inline char* pairBefore(char* p, std::uint64_t pair) {
    p -= 2;
    p[0] = DIGIT_PAIRS.text[2 * pair];
    p[1] = DIGIT_PAIRS.text[2 * pair + 1];
    return p;
}

// The decimal digits of `wide`, at least `minimum` of them (leading zeros),
// written so that they end just before `end`; answers where they begin.
inline char* writeDigitsBefore(char* end, std::uint64_t wide, int minimum) {
    char* p = end;
    while (wide >= (std::uint64_t{1} << 32)) {
        p = pairBefore(p, wide % 100);
        wide /= 100;
    }
    // The rest in 32 bits, where dividing by 100 is a short multiplication.
    std::uint32_t units = static_cast<std::uint32_t>(wide);
    while (units >= 100) {
        p = pairBefore(p, units % 100);
        units /= 100;
    }
    if (units >= 10) {
        p = pairBefore(p, units);
    } else {
        *--p = static_cast<char>('0' + units);
    }
    while (end - p < minimum) *--p = '0';
    return p;
}

// The units as a number with PRECISION decimals (at least one digit before
// the point), written so that it ends just before `end`; answers where it
// begins.
template <int PRECISION, class Unsigned>
char* writeUnitsBefore(char* end, Unsigned units) {
    char* p = end;
    if constexpr (PRECISION == 1) {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
    } else if constexpr (PRECISION == 2) {
        p = pairBefore(p, units % 100);
        units /= 100;
    } else if constexpr (PRECISION == 3) {
        p = pairBefore(p, units % 100);
        *--p = static_cast<char>('0' + units / 100 % 10);
        units /= 1000;
    }
    if constexpr (PRECISION > 0) *--p = '.';
    return writeDigitsBefore(p, units, 1);
}

}  // namespace fixed_format

template <int WIDTH, int PRECISION>
char* appendFixed(char* out, double value) {
    static_assert(PRECISION >= 0 && PRECISION <= FIXED_MAX_PRECISION, "0 to FIXED_MAX_PRECISION decimals");
    static_assert(WIDTH >= 0 && WIDTH <= static_cast<int>(sizeof fixed_format::SPACES), "the field is filled from SPACES");
    using namespace fixed_format;
    if constexpr (PRECISION > QUICK_MAX_PRECISION) {
        return appendExactly(out, value, WIDTH, PRECISION);
    } else {
        const DoubleFields fields = fieldsOf(value);
        // From 2^52 on (and for infinities and NaNs) the exact way.
        if (fields.biased >= QUICK_BIASED_LIMIT) return appendExactly(out, value, WIDTH, PRECISION);
        const BinaryMagnitude magnitude = magnitudeOf(fields);
        const std::uint64_t units = unitsOf(magnitude.significand, magnitude.exponent, PRECISION);
        // The text's length: the sign, the digits of the units (at least one
        // before the point) and the point. The field is filled with spaces
        // first (a copy of fixed length), then written right to left from
        // its end; a text longer than WIDTH overwrites them all.
        int digits = PRECISION + 1;
        while (digits < 19 && units >= POWERS_OF_TEN[digits]) ++digits;
        // The sign is read here, where it is needed: read at the top with
        // the other fields, it holds a register through the units and costs
        // the report two instructions a number.
        const bool negative = fieldsOf(value).negative;
        const int length = negative + digits + (PRECISION > 0 ? 1 : 0);
        std::memcpy(out, SPACES, WIDTH);
        char* const end = out + (length > WIDTH ? length : WIDTH);
        // Most values fit in 32 bits, where a division by a constant is a
        // multiplication of 32 by 32 bits (wasm has no 64 by 64 bit high
        // product, and divides 64-bit values for real).
        char* p = units < (std::uint64_t{1} << 32) ? writeUnitsBefore<PRECISION>(end, static_cast<std::uint32_t>(units))
                                                   : writeUnitsBefore<PRECISION>(end, units);
        if (negative) *--p = '-';
        return end;
    }
}
