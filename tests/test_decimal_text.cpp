// Our decimal text against the standard library's, libstdc++'s std::to_chars
// and std::from_chars, on millions of values: random bit patterns, values of
// every size a channel has, powers of two (where the gap below a double is
// half the gap above), exact halves between neighbouring doubles and a hair
// to either side of them, long texts and texts at the limits of the range.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "text/decimal_text.h"
#include "tests/xorshift.h"

namespace {

// Samples: DECIMAL_SAMPLES from the environment, 1,000,000 by default.
long sampleCount() {
    const char* text = std::getenv("DECIMAL_SAMPLES");
    return text != nullptr ? std::atol(text) : 1000000;
}

double sample(Xorshift& random, long i) {
    switch (i % 5) {
        case 0: return std::bit_cast<double>(random.bits());  // any double, NaNs and infinities too
        case 1: return std::ldexp(static_cast<double>(random.bits() >> 11), -static_cast<int>(random.bits() % 80));
        case 2: return static_cast<double>(static_cast<std::int64_t>(random.bits() % 2000001) - 1000000) / 64.0;
        case 3: return std::ldexp(1.0, static_cast<int>(random.bits() % 2100) - 1075);  // powers of two, subnormal ones too
        default: return (static_cast<double>(random.bits() % 100000) + 0.5) * std::pow(10.0, static_cast<int>(random.bits() % 40) - 20);
    }
}

std::string library(double value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string libraryGeneral(double value, int precision) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision).ptr);
}

TEST(DecimalText, WritesWhatTheLibraryWrites) {
    Xorshift random{0x853C49E6748FEA9Bu};
    const long samples = sampleCount();
    long mismatches = 0;
    for (long i = 0; i < samples && mismatches < 10; ++i) {
        const double value = sample(random, i);
        char text[DECIMAL_TEXT_SIZE];
        const std::string shortest(text, static_cast<std::size_t>(writeShortest(value, text)));
        if (shortest != library(value)) {
            ++mismatches;
            ADD_FAILURE() << std::hexfloat << value << ": " << shortest << " against " << library(value);
        }
        const int precision = 1 + static_cast<int>(random.bits() % 17);
        const std::string general(text, static_cast<std::size_t>(writeGeneral(value, precision, text)));
        if (general != libraryGeneral(value, precision)) {
            ++mismatches;
            ADD_FAILURE() << std::hexfloat << value << " %." << precision << "g: " << general << " against "
                          << libraryGeneral(value, precision);
        }
    }
    // The display format of the calculator, against printf as well.
    for (double value : {0.0, -0.0, 100.0, 2.5, -0.25, 1.5e5, 2e-5, 1e-100, 99999.5, 0.000099999, 9.99995e-5,
                         123456789.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()}) {
        char text[DECIMAL_TEXT_SIZE];
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.5g", value);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(writeGeneral(value, 5, text))), printed) << value;
    }
}

// Reads `text` both ways: the same end, and the same bits where the library
// finds the value in range (where it does not, ours gives the limit).
void expectSameReading(const std::string& text, long& mismatches) {
    double ours = 12345.0, theirs = 12345.0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const std::from_chars_result r = std::from_chars(begin, end, theirs, std::chars_format::general);
    const char* stop = readDecimal(begin, end, ours);
    if (r.ec == std::errc::invalid_argument) {
        if (stop != begin) {
            ++mismatches;
            ADD_FAILURE() << '"' << text << "\": no number for the library, read as " << ours;
        }
        return;
    }
    bool same = stop == r.ptr;
    if (r.ec == std::errc::result_out_of_range) {
        same &= std::isinf(ours) || ours == 0.0;
    } else {
        same &= std::bit_cast<std::uint64_t>(ours) == std::bit_cast<std::uint64_t>(theirs);
    }
    if (!same) {
        ++mismatches;
        ADD_FAILURE() << '"' << text.substr(0, 80) << "\": " << std::hexfloat << ours << " against " << theirs;
    }
}

TEST(DecimalText, ReadsWhatTheLibraryReads) {
    Xorshift random{0x9E3779B97F4A7C15u};
    const long samples = sampleCount() / 2;
    long mismatches = 0;
    // Random texts: digits with a point somewhere, exponents to either side
    // of the range, now and then more than 800 digits, and characters after
    // the number.
    for (long i = 0; i < samples && mismatches < 10; ++i) {
        std::string text;
        if (random.bits() % 8 == 0) text += '-';
        const int digits = 1 + static_cast<int>(random.bits() % (i % 100 == 0 ? 900 : 25));
        const int point = static_cast<int>(random.bits() % static_cast<std::uint64_t>(digits + 2)) - 1;
        for (int k = 0; k < digits; ++k) {
            if (k == point) text += '.';
            text += static_cast<char>('0' + random.bits() % 10);
        }
        if (random.bits() % 2 != 0) {
            text += random.bits() % 2 != 0 ? 'e' : 'E';
            const int exponent = static_cast<int>(random.bits() % 700) - 350;
            if (exponent >= 0 && random.bits() % 3 == 0) text += '+';
            text += std::to_string(exponent);
        }
        if (random.bits() % 5 == 0) text += random.bits() % 2 != 0 ? "e" : "x1";
        expectSameReading(text, mismatches);
    }
    // The texts the library writes, shortest and with 17 digits.
    for (long i = 0; i < samples && mismatches < 10; ++i) {
        const double value = sample(random, i);
        if (!std::isfinite(value)) continue;
        expectSameReading(library(value), mismatches);
        expectSameReading(libraryGeneral(value, 17), mismatches);
    }
    // Exact halves between neighbouring doubles, where reading rounds to the
    // even one, and a hair above and below them. The half of two doubles
    // has 54 significant bits and fits a long double; printf writes it out
    // exactly.
    for (long i = 0; i < samples / 10 && mismatches < 10; ++i) {
        double d = std::bit_cast<double>(random.bits() & 0x7FEFFFFFFFFFFFFFu);
        if (i % 3 == 0) d = std::ldexp(static_cast<double>(random.bits() >> 11), -static_cast<int>(random.bits() % 1100));
        if (!(d > 0.0) || !std::isfinite(d)) continue;
        const long double half = (static_cast<long double>(d) + std::nextafter(d, INFINITY)) / 2;
        char written[1200];
        std::snprintf(written, sizeof written, "%.1100Le", half);
        std::string mantissa(written, std::strchr(written, 'e'));
        const std::string exponent = std::strchr(written, 'e');
        while (mantissa.back() == '0') mantissa.pop_back();
        expectSameReading(mantissa + exponent, mismatches);
        expectSameReading(mantissa + "000001" + exponent, mismatches);
        std::string below = mantissa;
        std::size_t k = below.size() - 1;
        for (; below[k] == '0'; --k) below[k] = '9';
        if (below[k] != '.') --below[k];
        expectSameReading(below + "9" + exponent, mismatches);
    }
    // The limits of the range.
    for (const char* text : {"1.7976931348623157e308", "1.7976931348623158e308", "1.797693134862315807e308",
                             "1.7976931348623159e308", "2.4703282292062327e-324", "2.4703282292062328e-324",
                             "4.9406564584124654e-324", "2.2250738585072011e-308", "2.2250738585072014e-308", "0",
                             "0.000", "1e-400", "1e400", ".5", "5.", "-0", "00000000000000000000001.5"}) {
        expectSameReading(text, mismatches);
    }
}

// The largest numbers the conversions form, where a carry lost beyond the
// capacity of a Natural would show: the values at either end of the range
// written out (2^1076 and 4 10^309 at the scale of their digits), and texts
// of 800 significant digits and more read near the smallest subnormal (the
// midpoints scaled by 10^1124) and near the largest double.
TEST(DecimalText, LargestNumbersOfTheConversions) {
    const double written[] = {std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::min(), std::nextafter(std::numeric_limits<double>::min(), 0.0),
                              std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                              std::nextafter(std::numeric_limits<double>::max(), 0.0), 0x1p-1073, 0x1.fffffffffffffp-1000};
    for (double value : written) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << value);
        char text[DECIMAL_TEXT_SIZE];
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(writeShortest(value, text))), library(value));
        for (int precision = 1; precision <= 17; ++precision) {
            EXPECT_EQ(std::string(text, static_cast<std::size_t>(writeGeneral(value, precision, text))),
                      libraryGeneral(value, precision))
                << precision;
        }
    }
    auto digits = [](int count, char digit) { return std::string(static_cast<std::size_t>(count), digit); };
    const std::string read[] = {
        digits(800, '9') + "e-1124",                     // just below 1e-324: zero
        "2" + digits(799, '5') + "e-1123",               // about 2.56e-324: the smallest subnormal
        // Half of it is 2.4703282292062327208828...e-324: a hair below and
        // above, the last digit beyond the 800 kept.
        "2470328229206232720882" + digits(800, '0') + "1e-1146",  // zero
        "2470328229206232720883" + digits(800, '0') + "1e-1146",  // the smallest subnormal
        "4" + digits(1000, '9') + "e-1324",              // about 5e-324
        "0." + digits(322, '0') + digits(800, '7'),      // about 7.8e-323, the digits after the point
        digits(800, '1') + "e-490",                      // about 1.1e309: infinite
        "1797693134862315" + digits(784, '7') + "e-491", // about 1.7976931348623157e308, the largest double
        digits(300, '3') + "." + digits(600, '3'),       // 3.3e299 with digits on both sides of the point
    };
    long mismatches = 0;
    for (const std::string& text : read) expectSameReading(text, mismatches);
    EXPECT_EQ(mismatches, 0);
}

TEST(DecimalText, LimitsOfTheRange) {
    double value = 0.0;
    const std::string huge = "1e400", tiny = "1e-400";
    readDecimal(huge.data(), huge.data() + huge.size(), value);
    EXPECT_EQ(value, std::numeric_limits<double>::infinity());
    readDecimal(tiny.data(), tiny.data() + tiny.size(), value);
    EXPECT_EQ(value, 0.0);
    for (const char* text : {"", "-", ".", "e5", "-e5", "+1", "inf", "nan", " 1"}) {
        value = 7.0;
        EXPECT_EQ(readDecimal(text, text + std::strlen(text), value), text) << text;
        EXPECT_EQ(value, 7.0);
    }
}

}  // namespace
