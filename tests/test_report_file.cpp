/*
 * Tests the report writer on a result record filled by hand. Each report is written by calling
 * createReportFile, writeReportBody, reportWritten and finishReportFile in that order into a
 * temporary folder. The bytes are then read back and compared with a golden file, with the lines
 * each one must hold, and with byte rules: CRLF line ends, no line end after the last line, and no
 * byte above 0x7F except 0xFC. Other tests check the head against text built with printf and the
 * profile rows against PROFILE_ROW_FORMAT on about two million values. Further tests cover
 * report-name composition, exclusive file creation, write failures on /dev/full, and which names
 * windowsFileNameAllowed refuses.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "backwater/report_file.h"
#include "tests/run_program.h"
#include "tests/temp_folder.h"
#include "tests/xorshift.h"

namespace {

// Folder of the golden files, taken from the macro GOLDEN_DIR; expectGolden appends "/" and the
// file's name to it.
const std::string GOLDEN = GOLDEN_DIR;

// Results set by hand, so that these tests see the layout alone.
struct Report {
    // Pa, the last field, is 3, matching the three profiles that the constructor's setProfiles(3)
    // writes.
    BackwaterInput in{{2.0, 1.5, 1.5}, 10.0, 30.0, 0.001, 1.0, 10.0, 3.0, 103.0, 3};
    std::unique_ptr<BackwaterResult> r = std::make_unique<BackwaterResult>();
    Report() {
        *r = BackwaterResult{};
        r->hn = 1.99812;
        r->An = 9.9841;
        r->Un = 9.2044;
        r->Rn = 1.08471;
        r->vn = 1.00159;
        r->hEn = 2.04925;
        r->hgr = 1.04755;
        r->hemin = 1.41194;
        r->Fr = 0.31244;
        r->kind = LengthKind::Backwater;
        r->length = 1234;
        setProfiles(3);
    }
    // Fills the first count profiles: hp falls by 0.08 from 3.0, so profile 2 has hp = 2.84, and
    // wsp = 100 + i·l·Iso + hp. Nothing checks count against the size of the arrays;
    // WideProfileNumbers passes 1001.
    void setProfiles(int count) {
        r->profiles.count = count;
        for (int i = 0; i < count; ++i) {
            r->profiles.hp[i] = 3.0 - 0.08 * i;
            r->profiles.wsp[i] = 100.0 + i * in.l * in.Iso + r->profiles.hp[i];
        }
    }
};

// The four calls run in the order the writer needs: create, body, check the body's writes, finish
// with the trailer. EXPECT rather than ASSERT lets the file still be read back when one step
// fails.
std::string writeReport(const Report& report, const std::string& folder) {
    const std::string name = folder + "/report.txt";
    ReportStream stream;
    EXPECT_EQ(createReportFile(name.c_str(), stream), CreateOutcome::Created);
    writeReportBody(stream, report.in, *report.r);
    EXPECT_TRUE(reportWritten(stream));
    EXPECT_TRUE(finishReportFile(stream));
    return readFile(name);
}

// Splits only on CRLF, so a bare CR or LF stays inside a line. The text after the last CRLF is
// always pushed: "a\r\nb" gives {"a", "b"}, and an empty string gives one empty line.
std::vector<std::string> splitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0, end;
    while ((end = bytes.find("\r\n", start)) != std::string::npos) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(bytes.substr(start));
    return lines;
}

// 0xFC is the ü of Latin-1 and Windows-1252, written in "Kein R\xFCckstau". Every other byte above
// 0x7F fails.
void expectPlainBytes(const std::string& bytes) {
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(static_cast<unsigned char>(bytes[0]), 0xEF) << "no byte-order mark";
    EXPECT_NE(bytes.back(), '\n') << "no line end after the last line";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
        if (c == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
        }
        if (c > 0x7F) {
            EXPECT_EQ(c, 0xFC) << "byte " << i;
        }
    }
}

class ReportFile : public TempFolderTest {
protected:

    // With CHANNEL_UPDATE_GOLDEN set, the bytes are first written as the golden file, so the
    // comparison passes by construction. The line checks of the tests and expectPlainBytes still
    // judge what was written.
    void expectGolden(const std::string& bytes, const std::string& goldenName) {
        const std::string path = GOLDEN + "/" + goldenName;
        if (std::getenv("CHANNEL_UPDATE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_EQ(bytes, readFile(path)) << goldenName;
        expectPlainBytes(bytes);
    }
};

// The report of three profiles, byte for byte as its golden file; and line
// by line what each must hold, so that a golden file written anew
// (CHANNEL_UPDATE_GOLDEN) cannot take a fault in with it: the inputs and
// results of the record in their formats and units, the length in ten
// columns, and each profile row's station (its number times l), depth and
// level from the record, with the area, perimeter, radius and velocity of
// that depth computed anew from the section.
TEST_F(ReportFile, BackwaterWithThreeProfilesLineByLine) {
    Report report;
    const std::string bytes = writeReport(report, folder);
    expectGolden(bytes, "backwater_pa3.txt");
    const BackwaterInput& in = report.in;
    const BackwaterResult& r = *report.r;
    const TrapezoidSection& s = in.section;
    auto print = [](const char* format, auto... values) {
        char text[256];
        std::snprintf(text, sizeof text, format, values...);
        return std::string(text);
    };
    auto row = [&](int i) {
        const double h = r.profiles.hp[i];
        // Trapezoid area and wetted perimeter at depth h. For bso 2.0, m = n = 1.5 and h = 3.0
        // this gives A = 6 + 1.5·9 = 19.5 and U = 2 + 2·√3.25·3 ≈ 12.817.
        const double A = s.bso * h + (s.m + s.n) / 2 * h * h;
        const double U = s.bso + (std::sqrt(1 + s.m * s.m) + std::sqrt(1 + s.n * s.n)) * h;
        // The station is i·l, so profile 2 with l = 10 sits at 20.0. R and v are derived as A/U
        // and Q/A, not read from the record.
        return print("h%3d: \t%7.1f \t%5.2f \t%7.2f \t%6.1f \t%6.1f \t%6.2f \t%6.3f", i, i * in.l, h,
                     r.profiles.wsp[i], A, U, A / U, in.Q / A);
    };
    const struct {
        int number;         // counted from 1
        const char* holds;  // what the line is
        std::string text;
    } expected[] = {
        {1, "heading of the inputs", "Eingegebene Daten: "},
        {2, "blank", ""},
        {3, "bso, m, n, Q", print("bso: %.2f[m] \t\tm: %.2f[-] \t\tn: %.2f[-] \t\tQ: %.2f[m^3/s]", s.bso, s.m, s.n, in.Q)},
        {4, "kst, Iso, beta, l",
         print("kst: %.2f[m^(1/3)/s] \tIso: %.5f[-] \tbeta: %.3f[-] \t\tl: %.2f[m]", in.kst, in.Iso, in.beta, in.l)},
        {5, "hu, wsp, Pa", print("hu: %.2f[m] \t\twsp: %.2f[m] \t\tPa: %d[-]", in.hu, in.wsp, in.Pa)},
        {6, "blank", ""},
        {7, "heading of the results", "Berechnete Daten: "},
        {8, "blank", ""},
        {9, "hn", print("hn: \t %.3f[m]", r.hn)},
        {10, "An", print("An: \t %.3f[m^2]", r.An)},
        {11, "Un", print("Un: \t %.3f[m]", r.Un)},
        {12, "Rn", print("Rn: \t %.3f[m]", r.Rn)},
        {13, "vn", print("vn: \t %.3f[m/s]", r.vn)},
        {14, "hEn", print("hEn: \t %.3f[m]", r.hEn)},
        {15, "hgr", print("hgr: \t %.3f[m]", r.hgr)},
        {16, "hemin", print("hemin: \t %.3f[m]", r.hemin)},
        {17, "Fr", print("Fr: \t %.3f[-]", r.Fr)},
        {18, "blank", ""},
        {19, "blank", ""},
        {20, "the length, in ten columns after the space", print("Stauweite: \t %10d[m]", r.length)},
        {21, "blank", ""},
        {22, "blank", ""},
        {23, "heading of the legend", "Erlaeuterungen zu den verwendeten Variablen:"},
        {24, "legend", "hn: Wassertiefe, An: Benetzte Flaeche, Un: Benetzter Umfang,"},
        {25, "legend", "Rn: Hydraulischer Radius, vn:Fliessgeschwindigkeit, hEn: Energiehoehe,"},
        {26, "legend", "hgr: Grenzabflusstiefe, hemin: Mindestenergiehoehe, Fr: Frouds Zahl"},
        {27, "blank", ""},
        {28, "names of the columns", "Profil \t dist\t \t hp \t wsp \t\t A \t U \t R \t v"},
        {29, "blank", ""},
        {30, "units of the columns", "[-]\t[m]\t\t[m]\t[m]\t\t[m^2]\t[m]\t[m]\t[m/s]"},
        {31, "blank", ""},
        {32, "profile 0, at the control profile", row(0)},
        {33, "profile 1", row(1)},
        {34, "profile 2", row(2)},
        {35, "blank", ""},
        {36, "trailer: program", "Pelvarin 1.0"},
        {37, "trailer: title", "Stau- und Senkungsweite im prismatischen Trapezgerinne"},
        {38, "trailer: method, the last line, without a line end", "Wasserspiegellage nach dem Standard-Step-Verfahren"},
    };
    const std::vector<std::string> lines = splitCrLf(bytes);
    // ASSERT stops the test before the loop indexes past the end when the report has fewer than 38
    // lines.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (const auto& line : expected) {
        SCOPED_TRACE(testing::Message() << "line " << line.number << ", " << line.holds);
        // Numbers count from 1, so line n is lines[n - 1].
        EXPECT_EQ(lines[static_cast<std::size_t>(line.number - 1)], line.text);
    }
}

// Without a length, the text "Kein Rückstau bzw. Senkung" follows Fr directly on index 17. Only
// one blank line then comes before the legend heading, where a length line would have had two
// blank lines on each side.
TEST_F(ReportFile, NoLengthLayout) {
    Report report;
    report.r->kind = LengthKind::None;
    report.r->length = 0;
    const std::string bytes = writeReport(report, folder);
    expectGolden(bytes, "none_pa3.txt");
    const std::vector<std::string> lines = splitCrLf(bytes);
    EXPECT_EQ(lines[16], "Fr: \t 0.312[-]");
    EXPECT_EQ(lines[17], "Kein R\xFC" "ckstau bzw. Senkung");
    EXPECT_EQ(lines[18], "");
    EXPECT_EQ(lines[19], "Erlaeuterungen zu den verwendeten Variablen:");
}

TEST_F(ReportFile, DrawdownNegativeCountAndRoundedInputs) {
    Report report;
    report.in.Pa = -3;
    report.in.Iso = 0.000004;  // below half a unit of the fifth decimal
    report.in.beta = 1.0625;   // 1.0625 is exact: three decimals round half to even
    report.in.section.bso = 2.345;
    report.r->kind = LengthKind::Drawdown;
    report.r->length = 7;
    report.setProfiles(0);
    const std::string bytes = writeReport(report, folder);
    expectGolden(bytes, "drawdown_pa_negative.txt");
    const std::vector<std::string> lines = splitCrLf(bytes);
    // The %.2f of the bso field is checked through its trailing space, so "2.35" cannot pass as a
    // prefix of a longer number.
    EXPECT_EQ(lines[2].substr(0, 13), "bso: 2.35[m] ");  // 2.345 is a little above 2.345 in binary
    EXPECT_NE(lines[3].find("Iso: 0.00000[-]"), std::string::npos);
    EXPECT_NE(lines[3].find("beta: 1.062[-]"), std::string::npos);
    EXPECT_NE(lines[4].find("Pa: -3[-]"), std::string::npos);
    // The length is padded to ten columns by %10d, so 7 follows ten minus one spaces.
    EXPECT_EQ(lines[19], "Senkungsweite: \t          7[m]");
    // no rows: the trailer follows the units line directly
    EXPECT_EQ(lines[29], "[-]\t[m]\t\t[m]\t[m]\t\t[m^2]\t[m]\t[m]\t[m/s]");
    EXPECT_EQ(lines[30], "");
    EXPECT_EQ(lines[31], "");
    // With zero profiles, the units line at index 29 is followed by two blank lines and then the
    // trailer at index 32.
    EXPECT_EQ(lines[32], "Pelvarin 1.0");
}

TEST_F(ReportFile, WideProfileNumbers) {
    Report report;
    report.in.l = 1000.0;
    report.in.Pa = 1001;
    report.setProfiles(1001);
    const std::vector<std::string> lines = splitCrLf(writeReport(report, folder));
    // Row i lies at index 31 + i. Profile 1000 at l = 1000 has station 1000000.0, wider than
    // %7.1f's seven columns, and %3d widens to four digits; the fields grow rather than being cut.
    EXPECT_EQ(lines[31 + 1000].substr(0, 19), "h1000: \t1000000.0 \t");
}

// The head of the report, against printf with the formats the report's
// lines have, on inputs and results of every kind a double can hold: the
// head's numbers and the rows' are written by the same writer.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into a 4096-byte buffer and turns each "\n" into "\r\n", so the reference has the
// report's line ends.
std::string printed(const char* format, ...) {
    char text[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string crlf;
    for (const char* p = text; *p != '\0'; ++p) crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    return crlf;
}

// Each line break is written before the line it opens, so the text ends without a line end, as the
// report does. The None text is appended without printed, since it holds no "\n" or format; the
// "\n" that ends the Fr line puts it on a line of its own.
std::string printedReport(const BackwaterInput& in, const BackwaterResult& r) {
    std::string bytes = "Eingegebene Daten: ";
    bytes += printed("\n\nbso: %.2f[m] \t\tm: %.2f[-] \t\tn: %.2f[-] \t\tQ: %.2f[m^3/s]", in.section.bso, in.section.m,
                     in.section.n, in.Q);
    bytes += printed("\nkst: %.2f[m^(1/3)/s] \tIso: %.5f[-] \tbeta: %.3f[-] \t\tl: %.2f[m]", in.kst, in.Iso, in.beta, in.l);
    bytes += printed("\nhu: %.2f[m] \t\twsp: %.2f[m] \t\tPa: %i[-]", in.hu, in.wsp, in.Pa);
    bytes += printed("\n\nBerechnete Daten: ");
    bytes += printed("\n\nhn: \t %.3f[m]\nAn: \t %.3f[m^2]\nUn: \t %.3f[m]\nRn: \t %.3f[m]\nvn: \t %.3f[m/s]", r.hn, r.An,
                     r.Un, r.Rn, r.vn);
    bytes += printed("\nhEn: \t %.3f[m]\nhgr: \t %.3f[m]\nhemin: \t %.3f[m]\nFr: \t %.3f[-]\n", r.hEn, r.hgr, r.hemin, r.Fr);
    if (r.kind == LengthKind::Backwater) bytes += printed("\n\nStauweite: \t %10d[m]\n", r.length);
    if (r.kind == LengthKind::Drawdown) bytes += printed("\n\nSenkungsweite: \t %10d[m]\n", r.length);
    if (r.kind == LengthKind::None) bytes += "Kein R\xFC" "ckstau bzw. Senkung";
    bytes += printed("\n\nErlaeuterungen zu den verwendeten Variablen:"
                     "\nhn: Wassertiefe, An: Benetzte Flaeche, Un: Benetzter Umfang,"
                     "\nRn: Hydraulischer Radius, vn:Fliessgeschwindigkeit, hEn: Energiehoehe,"
                     "\nhgr: Grenzabflusstiefe, hemin: Mindestenergiehoehe, Fr: Frouds Zahl\n"
                     "\nProfil \t dist\t \t hp \t wsp \t\t A \t U \t R \t v\n"
                     "\n[-]\t[m]\t\t[m]\t[m]\t\t[m^2]\t[m]\t[m]\t[m/s]\n");
    return bytes + printed("\n\nPelvarin 1.0\nStau- und Senkungsweite im prismatischen Trapezgerinne"
                           "\nWasserspiegellage nach dem Standard-Step-Verfahren");
}

TEST_F(ReportFile, HeadIsWhatPrintfWrites) {
    // The cases give every field infinities, NaN, the extremes, negative zero and a subnormal, and
    // the int fields their int32 limits.
    constexpr double MAX = std::numeric_limits<double>::max();
    constexpr double INF = std::numeric_limits<double>::infinity();
    constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double value;
        std::int32_t integer;
        LengthKind kind;
    };
    const Case cases[] = {
        {"ordinary", 1.23456789, 1234, LengthKind::Backwater},
        {"halves of the last decimal", 0.125, 0, LengthKind::Drawdown},
        {"negative zero", -0.0, -1, LengthKind::None},
        {"the largest double, negative", -MAX, std::numeric_limits<std::int32_t>::min(), LengthKind::Backwater},
        {"the largest double", MAX, std::numeric_limits<std::int32_t>::max(), LengthKind::Drawdown},
        {"2^52 and beyond", 4503599627370496.5 * 2, 15000, LengthKind::Backwater},
        {"infinity", -INF, 7, LengthKind::Drawdown},
        {"not a number", NAN_, 7, LengthKind::Backwater},
        {"subnormal", 4.9e-324, 7, LengthKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report report;
        // Each field a little apart, so that a field written in another's
        // place shows.
        double v = c.value;
        // Each call returns the current value and scales the next by 0.75, so the fields run
        // value, 0.75·value, 0.5625·value and so on. Zero, infinity and NaN stay the same in every
        // field.
        auto next = [&v] {
            const double current = v;
            v *= 0.75;
            return current;
        };
        // For the "2^52 and beyond" case, 4503599627370496.5 rounds to 2^52 because the spacing of
        // doubles is 1 there and ties go to even. The value is therefore 2^53.
        report.in = {{next(), next(), next()}, next(), next(), next(), next(), next(), next(), next(), c.integer};
        BackwaterResult& r = *report.r;
        r.hn = next(); r.An = next(); r.Un = next(); r.Rn = next(); r.vn = next();
        r.hEn = next(); r.hgr = next(); r.hemin = next(); r.Fr = next();
        r.kind = c.kind;
        r.length = c.integer;
        report.setProfiles(0);
        EXPECT_EQ(writeReport(report, folder), printedReport(report.in, r));
        // Removes the file so the next case's createReportFile does not find the name taken.
        std::remove((folder + "/report.txt").c_str());
    }
}

// The report's rows are written without a format string: the same bytes as
// printf with the row's format, on rows of the same 2 million values and of
// exact halves of the last decimal of each column, where the rounding to even
// shows.
TEST(ReportRows, AreWhatPrintfWrites) {
    // A fixed seed gives the same sequence of values on each run, so a mismatch can be reproduced.
    Xorshift random{0x2545F4914F6CDD1Du};
    auto next = [&random] { return random.bits(); };
    // One precision per column, matching %7.1f, %5.2f, %7.2f, %6.1f, %6.1f, %6.2f and %6.3f of the
    // row.
    const int precisions[] = {1, 2, 2, 1, 1, 2, 3};  // dist, hp, wsp, A, U, R, v
    auto value = [&](int k, int column) {
        switch (k % 5) {
            // Any 64-bit pattern, so NaNs, infinities, subnormals and the extremes all occur.
            case 0: return std::bit_cast<double>(next());
            // A 53-bit integer, exact as a double, scaled by a power of two from 2^0 to 2^-79.
            case 1: return std::ldexp(static_cast<double>(next() >> 11), -static_cast<int>(next() % 80));
            // An odd number of halves of the column's last decimal, up to 2000000 of them, where
            // printf's rounding of ties shows.
            case 2: return (static_cast<double>(next() % 2000000) + 0.5) / std::pow(10.0, precisions[column]);
            // Multiples of 1/64 from -15625 to 15625; each is exact in binary.
            case 3: return static_cast<double>(static_cast<std::int64_t>(next() % 2000001) - 1000000) / 64.0;
            // Three decimals, from 0 to 99.999.
            default: return static_cast<double>(next() % 100000) / 1000.0;
        }
    };
    int mismatches = 0;
    // 2000000 / 7 = 285714 rows of seven values. The loop stops after five mismatches, which keeps
    // the failure output short.
    for (int row = 0; row < 2000000 / 7 && mismatches < 5; ++row) {
        double v[7];
        for (int column = 0; column < 7; ++column) v[column] = value(row * 7 + column, column);
        // Profile numbers from -10000 to 29999, so negative numbers and numbers wider than %3d are
        // both included.
        const int i = static_cast<int>(next() % 40000) - 10000;
        char expected[8192];
        std::snprintf(expected, sizeof expected, PROFILE_ROW_FORMAT, i, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        // The comparison expects writeProfileRow to write a CR before what PROFILE_ROW_FORMAT
        // prints.
        std::string printedRow(1, '\r');
        printedRow.append(expected);
        char written[PROFILE_ROW_SIZE];
        // writeProfileRow returns the number of bytes it put into written, and only those bytes
        // are compared.
        const std::string ours(written, writeProfileRow(written, i, v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
        if (ours != printedRow) {
            ++mismatches;
            ADD_FAILURE() << "row " << row << ":\n" << ours << "\nagainst\n" << printedRow;
        }
    }
}

// ".txt" is appended even when the text already ends in it. Spaces are kept, and an empty text
// gives ".txt". The 49-character case must fit REPORT_NAME_SIZE with its ending.
TEST(ReportName, FieldTextWithTxtAppended) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"Bericht", "Bericht.txt"},
        {"Bericht.txt", "Bericht.txt.txt"},
        {"", ".txt"},
        {" a b ", " a b .txt"},
        {"1234567890123456789012345678901234567890123456789",
         "1234567890123456789012345678901234567890123456789.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char name[REPORT_NAME_SIZE];
        composeReportName(c.text, name);
        EXPECT_STREQ(name, c.name);
    }
}

TEST_F(ReportFile, ExistenceTestAndExclusiveCreation) {
    const std::string file = folder + "/old.txt";
    // An existing file, a directory named like a report, and a symbolic link to a missing target.
    std::ofstream(file) << "keep me";
    mkdir((folder + "/dir.txt").c_str(), 0755);
    symlink((folder + "/nowhere").c_str(), (folder + "/dangling.txt").c_str());

    EXPECT_TRUE(reportFileExists(file.c_str()));
    EXPECT_FALSE(reportFileExists((folder + "/new.txt").c_str()));
    EXPECT_FALSE(reportFileExists((folder + "/dir.txt").c_str())) << "a directory is no file";
    // A dangling link counts as no existing file here, yet its name is taken when creating.
    EXPECT_FALSE(reportFileExists((folder + "/dangling.txt").c_str()));

    ReportStream stream;
    // A file that appeared after the existence test is never opened.
    EXPECT_EQ(createReportFile(file.c_str(), stream), CreateOutcome::NameTaken);
    // Creation refuses the name of a dangling link, so the link is not followed to create its
    // target.
    EXPECT_EQ(createReportFile((folder + "/dangling.txt").c_str(), stream), CreateOutcome::NameTaken);
    // The refused creation left the old file's content unchanged.
    EXPECT_EQ(readFile(file), "keep me");
    EXPECT_EQ(createReportFile((folder + "/dir.txt").c_str(), stream), CreateOutcome::CannotCreate);
    // A directory in the name's place and a missing parent folder both give CannotCreate, not
    // NameTaken.
    EXPECT_EQ(createReportFile((folder + "/no/such/folder.txt").c_str(), stream), CreateOutcome::CannotCreate);
}

TEST(ReportWriteFailure, FullDeviceIsDetected) {
    // Writes to /dev/full fail for lack of space. reportWritten must report this for the body, and
    // finishReportFile must report it for the trailer on a stream of its own.
    ReportStream stream{std::fopen("/dev/full", "wb"), "/dev/null/none"};
    ASSERT_NE(stream.file, nullptr);
    Report report;
    writeReportBody(stream, report.in, *report.r);
    EXPECT_FALSE(reportWritten(stream));
    std::fclose(stream.file);

    ReportStream trailer{std::fopen("/dev/full", "wb"), "/dev/null/none"};
    EXPECT_FALSE(finishReportFile(trailer));
}

}  // namespace

namespace {

// By this table, a colon is allowed only as a drive letter's colon at the start. Device names are
// refused in any case and with any extension, also after a folder or followed by a space,
// including COM0, LPT0, CONIN$ and the superscript digits in Windows-1252 and UTF-8. CONSOLE,
// COM10, COMX and names that merely begin with "Nul" are allowed.
TEST(WindowsFileName, ColonsAndDeviceNamesAreRefused) {
    const struct {
        const char* name;
        bool allowed;
    } cases[] = {
        {"Bericht.txt", true},
        {"C:\\Daten\\Bericht.txt", true},
        {"c:Bericht.txt", true},
        {"Unterordner/Bericht.txt", true},
        {"CONSOLE.txt", true},
        {"COM10.txt", true},
        {"COMX.txt", true},
        {"LPT\xB4.txt", true},        // an acute accent, no superscript
        {"Nullpunkt.txt", true},
        {"..txt", true},
        {".txt", true},
        {"Lauf 12:30.txt", false},      // a stream "30.txt" of a file "Lauf 12"
        {"Bericht.txt:2.txt", false},   // a stream attached to a report
        {"1:Bericht.txt", false},       // no drive letter
        {"C:\\a:b.txt", false},
        {"NUL.txt", false},
        {"nul.txt", false},
        {"CON.txt", false},
        {"Con.txt.txt", false},
        {"PRN.txt", false},
        {"AUX.txt", false},
        {"COM1.txt", false},
        {"com9.txt", false},
        {"LPT1.txt", false},
        {"lpt9.log.txt", false},
        {"CONIN$.txt", false},
        {"C:\\Daten\\NUL.txt", false},
        {"Daten/aux.txt", false},
        {"NUL .txt", false},
        {"COM0.txt", false},
        {"lpt0", false},
        {"COM\xB9.txt", false},       // superscript one in Windows-1252
        {"LPT\xB2", false},           // superscript two
        {"com\xB3.csv", false},       // superscript three
        {"COM\xC2\xB9.txt", false},   // superscript one in UTF-8
        {"LPT\xC2\xB3.svg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowsFileNameAllowed(c.name), c.allowed);
    }
}

}  // namespace
