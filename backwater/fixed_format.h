// A double in fixed notation with a few decimals, as printf's "%.Nf" writes
// it: the exact binary value rounded to N decimals, ties to even, "." as
// decimal point, a "-" for a negative sign bit (so "-0.00" for -0.001), and
// "inf", "nan" with the sign of their sign bit as the C library on Linux
// writes them. The same text on every platform, with no C library and no
// locale involved.
#pragma once

// Most decimals served.
constexpr int FIXED_MAX_PRECISION = 17;

// Longest text: the sign, 309 integer digits, the point and the decimals.
constexpr int FIXED_TEXT_SIZE = 1 + 309 + 1 + FIXED_MAX_PRECISION + 8;

// Writes value with `precision` decimals (0 to FIXED_MAX_PRECISION) to `out`
// and returns the length; no terminating NUL.
int formatFixed(double value, int precision, char (&out)[FIXED_TEXT_SIZE]);
