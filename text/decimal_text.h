// Decimal text of a double and the double of decimal text: the bottom layer
// of the project, which the reading of field texts (dialog/) and the
// programs' outputs use, with its fixed-point writer (text/fixed_format.h).
//
// Why the project writes its own conversions: the same input must give the
// same text, byte for byte, from every build of the programs, whatever the
// platform, the compiler, its library and the locale: the Linux console
// programs (libstdc++), the Windows programs (mingw-w64) and the web pages
// (emscripten's libc++). printf and strtod round and write exponents as
// each C runtime does and follow the locale's decimal point; std::to_chars
// and std::from_chars are exact and ignore the locale, but not every library
// has them for floating point: the libc++ of the emscripten we build the
// pages with (3.1.6) has neither. So they are written here, exact, on
// integer arithmetic alone (text/natural.h), to give what std::to_chars and
// std::from_chars give where a library has them (tested against libstdc++
// on millions of values), and printf's "%.Nf" as the C library on Linux
// writes it.
#pragma once

// Room for any text written here: a sign, 17 digits, a point, zeros of a
// fixed notation below 1e-4 or a long exponent, and the NUL.
constexpr int DECIMAL_TEXT_SIZE = 48;

// The shortest text that reads back as `value`, as std::to_chars(first,
// last, value) writes it: the fewest significant digits that round to
// `value` when read, the closest of them to it (ties to an even digit), in
// fixed or in scientific notation, whichever is shorter (fixed on a tie);
// "inf", "nan" with a "-" for a negative sign bit. Answers the length; no
// NUL is written.
int writeShortest(double value, char (&out)[DECIMAL_TEXT_SIZE]);

// `value` with `precision` (1 to 17) significant digits, as printf's "%.*g"
// writes it in the "C" locale (and std::to_chars with chars_format::general
// and that precision): plain notation for decimal exponents -4 to
// precision - 1, otherwise d.ddde+XX with at least two exponent digits,
// trailing zeros and a bare point removed. Answers the length; no NUL.
int writeGeneral(double value, int precision, char (&out)[DECIMAL_TEXT_SIZE]);

// Reads the longest prefix of [begin, end) of the form
//   [-] digits [. [digits]] [(e | E) [+ | -] digits]   or   [-] . digits [...]
// (at least one digit before the exponent; an exponent without digits is not
// part of it) into `value`, correctly rounded to the nearest double, ties to
// even; a magnitude beyond the range of a double gives infinity, one below
// half the smallest subnormal gives zero. Answers the end of the prefix, or
// `begin` (value unchanged) where none is there. No white space, "+", "inf",
// "nan" or hexadecimal, as std::from_chars with chars_format::general reads
// numbers, but with an out-of-range magnitude given as its limit.
const char* readDecimal(const char* begin, const char* end, double& value);
