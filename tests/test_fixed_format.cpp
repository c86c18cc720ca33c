#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "text/fixed_format.h"
#include "tests/xorshift.h"

namespace {

// The writer for every precision, with no width, by the precision.
using Writer = char* (*)(char*, double);
template <int... PRECISION>
constexpr std::array<Writer, sizeof...(PRECISION)> writersOf(std::integer_sequence<int, PRECISION...>) {
    return {&appendFixed<0, PRECISION>...};
}
constexpr auto WRITERS = writersOf(std::make_integer_sequence<int, FIXED_MAX_PRECISION + 1>{});

std::string fixed(double value, int precision) {
    char text[FIXED_TEXT_SIZE];
    return std::string(text, WRITERS[static_cast<std::size_t>(precision)](text, value));
}

std::string printed(double value, int precision) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", precision, value);
    return text;
}

// The C library's printf is the reference: the same text for every value,
// ties of the exact binary value included.
TEST(FixedFormat, WritesWhatPrintfWrites) {
    const double cases[] = {0.0, -0.0, 0.125, 0.375, 2.5, 3.5, -2.5, 0.005, 0.015, 0.0005, 1.0005, 0.05, 0.45,
                            99.995, 999.9995, -0.001, -0.0049, 0.00049999999999999999, 1e-320, -1e-310,
                            4503599627370495.5, 9007199254740991.0, 9007199254740992.0, 1e17, 1.7976931348623157e308,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double value : cases) {
        for (int precision = 0; precision <= FIXED_MAX_PRECISION; ++precision) {
            SCOPED_TRACE(testing::Message() << value << " %." << precision << "f");
            EXPECT_EQ(fixed(value, precision), printed(value, precision));
        }
    }
    // Random values of every size a report can show, and exact halves of
    // the last decimal, where the rounding to even shows.
    Xorshift random{0x2545F4914F6CDD1Du};
    auto next = [&random] { return random.bits(); };
    int mismatches = 0;
    for (int i = 0; i < 2000000 && mismatches < 5; ++i) {
        // The report's precisions, 0 to 5, most of all.
        const int precision = static_cast<int>(next() % 8 < 6 ? next() % 6 : next() % (FIXED_MAX_PRECISION + 1));
        double value;
        switch (i % 4) {
            case 0: value = std::bit_cast<double>(next()); break;  // any double
            case 1: value = std::ldexp(static_cast<double>(next() >> 11), -static_cast<int>(next() % 80)); break;
            case 2: value = (static_cast<double>(next() % 2000000) + 0.5) / std::pow(10.0, precision); break;
            default: value = static_cast<double>(static_cast<std::int64_t>(next() % 2000001) - 1000000) / 64.0;
        }
        if (fixed(value, precision) != printed(value, precision)) {
            ++mismatches;
            ADD_FAILURE() << value << " %." << precision << "f: " << fixed(value, precision) << " against "
                          << printed(value, precision);
        }
    }
}

// The width: spaces before a shorter text, none before a longer one, on
// both ways of the writer (up to three decimals below 2^52, and the exact
// way), against printf's "%<width>.<precision>f".
TEST(FixedFormat, PadsToTheWidthAsPrintfDoes) {
    struct Field {
        int width, precision;
        Writer write;
    };
    const Field fields[] = {{3, 0, &appendFixed<3, 0>},   {5, 1, &appendFixed<5, 1>},   {5, 2, &appendFixed<5, 2>},
                            {5, 3, &appendFixed<5, 3>},   {7, 1, &appendFixed<7, 1>},   {10, 0, &appendFixed<10, 0>},
                            {16, 0, &appendFixed<16, 0>}, {16, 5, &appendFixed<16, 5>}, {12, 17, &appendFixed<12, 17>}};
    const double values[] = {0.0, -0.0, 7.0, -7.0, 0.0625, -0.0625, 1234.5, -99999.995, 4503599627370495.5,
                             4503599627370496.0, -9007199254740993.0, 1e22, -1.7976931348623157e308, 4.9e-324,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::quiet_NaN()};
    for (const Field& field : fields) {
        for (double value : values) {
            SCOPED_TRACE(testing::Message() << value << " %" << field.width << "." << field.precision << "f");
            char expected[400];
            std::snprintf(expected, sizeof expected, "%*.*f", field.width, field.precision, value);
            char written[FIXED_TEXT_SIZE + 16];
            EXPECT_EQ(std::string(written, field.write(written, value)), expected);
        }
    }
}

}  // namespace
