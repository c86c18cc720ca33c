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

// Appends value as printf's "%<width>.<precision>f" writes it: formatFixed's
// text, right-aligned with spaces in `width` characters. `out` must have
// room for FIXED_TEXT_SIZE + width characters; answers the end of what was
// written.
char* appendFixed(char* out, double value, int width, int precision);

// The same for a width and a precision fixed where the code is written, as
// the report's rows have them, and the same room needed: values below 2^52
// are written straight into `out`, with no division but by constants,
// exactly (see fixed_format::unitsOf); the rest take appendFixed's way.
#include "backwater/fixed_format_as.h"
