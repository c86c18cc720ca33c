// The bits of a double: a value taken as another type of the same size, and
// the three fields of an IEEE 754 binary64 value, unpacked here once for the
// power function of the hydraulics and for the decimal text of the layer
// beside them. Header-only and free of either's code, so that both can use it.
//
//   bit 63       sign         1 for a negative value (and -0, and a NaN so marked)
//   bits 62..52  biased       the exponent plus DOUBLE_BIAS: 0 for zero and the
//                             subnormals, DOUBLE_SPECIAL for infinities and NaNs
//   bits 51..0   mantissa     the significand's bits after the point
//
// A finite value is (-1)^sign significand 2^exponent with the integer
// significand 2^52 + mantissa and exponent biased - 1075 for biased 1 to
// 2046 (the normal values), and mantissa and -1074 for biased 0.
#pragma once

#include <cstdint>

template <class To, class From>
constexpr To bitCast(const From& from) {
    // As std::bit_cast takes them; written on the compilers' builtin, which
    // every compiler of the project has, where not every standard library
    // has std::bit_cast yet.
    static_assert(sizeof(To) == sizeof(From), "bitCast needs two types of the same size");
    return __builtin_bit_cast(To, from);
}

constexpr int DOUBLE_MANTISSA_BITS = 52;
constexpr int DOUBLE_BIAS = 1023;
constexpr int DOUBLE_SPECIAL = 0x7FF;  // the biased exponent of infinities and NaNs
constexpr std::uint64_t DOUBLE_HIDDEN_BIT = std::uint64_t{1} << DOUBLE_MANTISSA_BITS;

struct DoubleFields {
    bool negative;           // the sign bit
    int biased;              // the biased exponent, 0 to DOUBLE_SPECIAL
    std::uint64_t mantissa;  // the 52 stored bits of the significand, below DOUBLE_HIDDEN_BIT
};

// The fields of `value`.
constexpr DoubleFields fieldsOf(double value) {
    const std::uint64_t bits = bitCast<std::uint64_t>(value);
    return {(bits >> 63) != 0, static_cast<int>((bits >> DOUBLE_MANTISSA_BITS) & DOUBLE_SPECIAL),
            bits & (DOUBLE_HIDDEN_BIT - 1)};
}

// Whether `value` is positive and normal: not negative, not zero,
// subnormal, infinite or NaN. One test of the sign and the biased exponent
// together, as they lie side by side in the bits: 1 to 2046.
constexpr bool isPositiveNormal(double value) {
    const std::uint64_t signAndBiased = bitCast<std::uint64_t>(value) >> DOUBLE_MANTISSA_BITS;
    return signAndBiased - 1 < DOUBLE_SPECIAL - 1;
}

// The double of the fields (each within its range).
constexpr double doubleOf(DoubleFields fields) {
    return bitCast<double>((fields.negative ? std::uint64_t{1} << 63 : 0) |
                           static_cast<std::uint64_t>(fields.biased) << DOUBLE_MANTISSA_BITS | fields.mantissa);
}

// A finite magnitude as an integer times a power of two: significand 2^exponent.
struct BinaryMagnitude {
    std::uint64_t significand;  // below 2^53; at least DOUBLE_HIDDEN_BIT for a normal value
    int exponent;               // -1074 to 971
};

// |value| as significand 2^exponent, for fields of a finite value (biased
// below DOUBLE_SPECIAL); zero gives significand 0.
constexpr BinaryMagnitude magnitudeOf(DoubleFields fields) {
    if (fields.biased == 0) return {fields.mantissa, 1 - DOUBLE_BIAS - DOUBLE_MANTISSA_BITS};
    return {fields.mantissa | DOUBLE_HIDDEN_BIT, fields.biased - DOUBLE_BIAS - DOUBLE_MANTISSA_BITS};
}
