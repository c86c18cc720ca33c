// The quick power and the rough power: x^y in plain double arithmetic, for
// deciding the sign of a residual without the full computation wherever the
// margin allows. Inline, so that the residual that uses them is one piece of
// straight-line code.
#pragma once

#include <cstdint>
#include <limits>

#include "core/bits.h"
#include "core/pow_tables.h"

// Largest |y| that the quick and the rough power serve: their error budgets
// below count on it.
constexpr double QUICK_POW_MAX_EXPONENT = 16.0;

namespace quick_pow {

constexpr double UNITS_PER_NEPER = pow_tables::EXP_GRID / pow_tables::LN2.hi;  // ln x in units of ln2/256
constexpr double UNIT = pow_tables::LN2.hi / pow_tables::EXP_GRID;             // ln2/256
constexpr double SHIFT = 0x1.8p52;  // adding it rounds to an integer
constexpr double MAX_UNITS = 700.0 * UNITS_PER_NEPER;

// The sizes the error budgets are made of.
constexpr double ROUNDOFF = 0x1p-53;   // relative rounding error of one operation
constexpr double R_MAX = 0x1p-9;       // |r| of the logarithm's reduction x = 2^k c (1 + r)
constexpr double W_MAX = UNIT / 2;     // |w ln2/256| of the exponential's reduction, in nepers
constexpr double K256_MAX = 1075.0 * pow_tables::EXP_GRID;  // |256 k + ln c| in units, k from -1074 to 1024
constexpr double PORTABLE_POW_ERROR = 0x1p-52;  // portablePow against the exact power, relatively

}  // namespace quick_pow

// Error budget of the quick power against portablePow, relatively, for
// |y| <= QUICK_POW_MAX_EXPONENT, one line per source:
constexpr double QUICK_POW_BUDGET =
    QUICK_POW_MAX_EXPONENT * quick_pow::R_MAX * quick_pow::R_MAX * quick_pow::R_MAX * quick_pow::R_MAX / 4
        // ln(1 + r) cut after r^3/3: below r^4/4 in ln x, times |y| in y ln x
    + 2.0 * quick_pow::W_MAX * quick_pow::W_MAX * quick_pow::W_MAX * quick_pow::W_MAX / 24
        // e^w cut after w^3/6: below e^w w^4/24, e^w < 2
    + 3.0 * quick_pow::ROUNDOFF * quick_pow::K256_MAX * QUICK_POW_MAX_EXPONENT * quick_pow::UNIT
        // 256 k + ln c, its sum with the series and y times that: three roundings of at most
        // K256_MAX units (|y ln x| <= 700 nepers is smaller), times |y| where before the product
    + 4.0 * quick_pow::ROUNDOFF
        // r, the series of e^w, the scale and scale + scale p
    + quick_pow::PORTABLE_POW_ERROR;
        // portablePow's own error, as the budget is taken against it

// The bound that the quick power keeps: its budget with a margin of two.
constexpr double QUICK_POW_ERROR = 0x1p-31;
static_assert(2.0 * QUICK_POW_BUDGET <= QUICK_POW_ERROR, "the quick power's bound must cover its budget twice");

namespace quick_pow {

// x = 2^k c (1 + r): the logarithm's reduction in plain double. Served is a
// positive normal x and |y| <= QUICK_POW_MAX_EXPONENT.
struct LogReduction {
    bool served;
    double k256;  // 256 k + ln c in units of ln2/256
    double r;     // |r| < 2^-9
};

inline LogReduction reduceLogarithm(double x, double y) {
    using namespace pow_tables;
    const bool exponentServed = y >= -QUICK_POW_MAX_EXPONENT && y <= QUICK_POW_MAX_EXPONENT;
    if (!isPositiveNormal(x) || !exponentServed) return {false, 0.0, 0.0};
    const std::uint64_t bits = bitCast<std::uint64_t>(x);
    const std::uint64_t offset = bits - LOG_BASE;
    const double kd = static_cast<double>(static_cast<std::int64_t>(offset) >> 52);
    const LogRow& row = LOG_ROWS[(offset >> LOG_INDEX_SHIFT) & ((1u << LOG_INDEX_BITS) - 1)];
    const double z = bitCast<double>(bits - (offset & 0xFFF0000000000000u));
    // The sum 1/c waits on nothing but the table.
    return {true, kd * EXP_GRID + row.lnc256, (z - row.c) * (row.invcShort + row.invcRest)};
}

// e^(yu ln2/256) = 2^e 2^(j/256) e^(w ln2/256) with yu = 256 e + j + w:
// the nearest integer by the addition of SHIFT, w exact. Gives 2^e 2^(j/256)
// (2^e added to the exponent of the table's value, e within +-1010) and w.
inline double scaleOf(double yu, double& w) {
    using namespace pow_tables;
    const double shifted = yu + SHIFT;
    const std::int64_t k = static_cast<std::int32_t>(bitCast<std::uint64_t>(shifted));
    w = yu - (shifted - SHIFT);
    return bitCast<double>(bitCast<std::uint64_t>(EXP_ROWS[k & (EXP_GRID - 1)].hi) +
                                 (static_cast<std::uint64_t>(k >> 8) << 52));
}

}  // namespace quick_pow

// The quick power: x^y to within QUICK_POW_ERROR of portablePow(x, y),
// relatively. NaN for a zero, subnormal, negative or non-finite x, for |y|
// above QUICK_POW_MAX_EXPONENT, and for results beyond e^700 or below e^-700.
inline double quickPow(double x, double y) {
    using namespace quick_pow;
    const LogReduction reduced = reduceLogarithm(x, y);
    if (!reduced.served) return std::numeric_limits<double>::quiet_NaN();
    // ln x in units of ln2/256, so that e^(y ln x) needs no reduction of its
    // own: three terms of ln(1 + r), the rest being below 2^-38, with the
    // coefficients taken times 256/ln2.
    const double r = reduced.r;
    const double series = r * UNITS_PER_NEPER + r * r * (-0.5 * UNITS_PER_NEPER + r * (UNITS_PER_NEPER / 3));
    const double yu = y * (reduced.k256 + series);
    if (!(yu > -MAX_UNITS && yu < MAX_UNITS)) return std::numeric_limits<double>::quiet_NaN();
    // Four terms of e^(w ln2/256), |w| <= 1/2, the rest being below 2^-42,
    // the coefficients taken times powers of ln2/256.
    double w = 0.0;
    const double scale = scaleOf(yu, w);
    const double p = w * UNIT + w * w * (0.5 * UNIT * UNIT + w * (UNIT * UNIT * UNIT / 6));
    return scale + scale * p;
}

// The rougher power of the first bisection steps, far from a root, where a
// sign stands out by much more than a ten-thousandth: the same reduction
// with one term of each series. Its budget against portablePow, relatively:
constexpr double ROUGH_POW_BUDGET =
    QUICK_POW_MAX_EXPONENT * quick_pow::R_MAX * quick_pow::R_MAX / 2
        // ln(1 + r) cut after r: below r^2/2 in ln x, times |y| in y ln x
    + 2.0 * quick_pow::W_MAX * quick_pow::W_MAX / 2
        // e^w cut after w: below e^w w^2/2, e^w < 2
    + 0x1p-30;
        // the roundings and portablePow's error, as in the quick power's budget, and more

// The bound that the rough power keeps: its budget with a margin of two.
constexpr double ROUGH_POW_ERROR = 0x1p-13;
static_assert(2.0 * ROUGH_POW_BUDGET <= ROUGH_POW_ERROR, "the rough power's bound must cover its budget twice");

// x^y to within ROUGH_POW_ERROR of portablePow(x, y), relatively. NaN where
// quickPow is.
inline double roughPow(double x, double y) {
    using namespace quick_pow;
    const LogReduction reduced = reduceLogarithm(x, y);
    if (!reduced.served) return std::numeric_limits<double>::quiet_NaN();
    const double yu = y * (reduced.k256 + reduced.r * UNITS_PER_NEPER);
    if (!(yu > -MAX_UNITS && yu < MAX_UNITS)) return std::numeric_limits<double>::quiet_NaN();
    double w = 0.0;
    const double scale = scaleOf(yu, w);
    return scale + scale * (w * UNIT);
}
