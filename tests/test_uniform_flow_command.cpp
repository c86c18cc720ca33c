/*
 * Drives runUniformFlowCommand through a FakeDialog whose fields map control ids to texts and
 * whose log records, in order, each field read, each result written and each message. The command
 * reads bso, m, n, kst, Iso and h in that order, checks each value right after reading it, and at
 * the first failing check logs an error and stops without writing. Warnings are logged but never
 * stop it; on success it writes eleven results in a fixed order. Each test starts from a fresh
 * dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/fake_dialog.h"
#include "calculator/quostel_fields.h"
#include "calculator/uniform_flow_command.h"

namespace {

using Lines = std::vector<std::string>;

// The mild worked example as dialog text; most tests change one field of it to probe a single
// check.
FakeDialog mildExample() {
    FakeDialog d{QUOSTEL_FIELDS};
    d.fields = {{IDC_BSO, "2"}, {IDC_M, "1.5"}, {IDC_N, "1.5"}, {IDC_ISO, "1e-3"}, {IDC_KST, "30"}, {IDC_H, "1"}};
    return d;
}

// The command's read order, with kst read before Iso; prefixes of it give the reads expected
// before a stop.
const Lines ALL_READS = {"bso", "m", "n", "kst", "Iso", "h"};

TEST(UniformFlowCommand, MildExampleWritesElevenResultsInDisplayOrder) {
    FakeDialog d = mildExample();
    EXPECT_EQ(runUniformFlowCommand(d), CommandEnd::Completed);
    // Values show at most five significant digits without trailing zeros, e.g. U = 2 + 2
    // sqrt(3.25) = 5.60555 is written 5.6056 and k = 0.168 stays short.
    const Lines expected = {
        "read bso",        "read m",        "read n",       "read kst",        "read Iso",
        "read h",        "write A=3.5",   "write U=5.6056", "write R=0.62438", "write hE=1.0245",
        "write v=0.69303", "write Q=2.4256", "write hgr=0.46934", "write hEm=0.65553", "write Fr=0.32298",
        "write k=0.168", "write hp=1.05",
    };
    EXPECT_EQ(d.log, expected);
}

TEST(UniformFlowCommand, FirstFailingCheckInReadOrderEndsTheCommand) {
    const struct {
        const char* name;
        int control;
        const char* text;
        const char* message;
        // The failing field's position in read order: that many reads happen, then the error.
        // Empty, zero, out-of-range, NaN and infinite texts are all refused; the h check's message
        // names hu, and the long run of zeros ending in 1 fails as zero, so its last digit is not
        // read.
        int reads;
    } cases[] = {
        {"bso empty", IDC_BSO, "", "Bitte Eingabe bso kontrollieren", 1},
        {"bso zero", IDC_BSO, "0", "Bitte Eingabe bso kontrollieren", 1},
        {"bso above 5000", IDC_BSO, "5000.0001", "Bitte Eingabe bso kontrollieren", 1},
        {"bso NaN", IDC_BSO, "-NAN", "Bitte Eingabe bso kontrollieren", 1},
        {"bso infinite", IDC_BSO, "+INF", "Bitte Eingabe bso kontrollieren", 1},
        {"bso cut at 49 characters", IDC_BSO, "0000000000000000000000000000000000000000000000000001",
         "Bitte Eingabe bso kontrollieren", 1},
        {"m negative", IDC_M, "-0.1", "Bitte Eingabe m kontrollieren", 2},
        {"m just above 100", IDC_M, "100.00000000001", "Bitte Eingabe m kontrollieren", 2},
        {"n above 100", IDC_N, "101", "Bitte Eingabe n kontrollieren", 3},
        {"kst empty", IDC_KST, "", "Bitte Eingabe kst kontrollieren", 4},
        {"kst just above 150", IDC_KST, "150.000001", "Bitte Eingabe kst kontrollieren", 4},
        {"Iso empty", IDC_ISO, "", "Bitte Eingabe Iso kontrollieren", 5},
        {"Iso just above 0.1", IDC_ISO, "0.10000000001", "Bitte Eingabe Iso kontrollieren", 5},
        {"h zero", IDC_H, "0", "Bitte Eingabe hu kontrollieren", 6},
        {"h negative", IDC_H, "-2", "Bitte Eingabe hu kontrollieren", 6},
        {"h above 1000", IDC_H, "1000.5", "Bitte Eingabe hu kontrollieren", 6},
        {"h comma", IDC_H, ",5", "Bitte Eingabe hu kontrollieren", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDialog d = mildExample();
        // Only this field differs from the valid example, so every earlier field passes and this
        // one is the first to fail.
        d.fields[c.control] = c.text;
        EXPECT_EQ(runUniformFlowCommand(d), CommandEnd::Stopped);
        EXPECT_EQ(d.messages(), Lines{std::string("Fehler!: ") + c.message});
        EXPECT_EQ(d.reads(), Lines(ALL_READS.begin(), ALL_READS.begin() + c.reads));
        // One entry per read plus the single error message.
        EXPECT_EQ(d.log.size(), static_cast<std::size_t>(c.reads) + 1) << "no result may be written";
    }
}

// Every case passes all checks: bso may equal 5000, n 100, kst 150 and Iso 0.1, and m accepts an
// empty text and 12abc. kst above 90 and Iso above 0.05 add only a warning; h = 1000 gives a
// critical depth beyond the bracket, warned about yet still written.
TEST(UniformFlowCommand, BoundsThatPass) {
    const struct {
        int control;
        const char* text;
        Lines messages;
    } cases[] = {
        {IDC_BSO, "5000", {}},
        {IDC_M, "", {}},
        {IDC_N, "100", {}},
        {IDC_M, "12abc", {}},
        {IDC_KST, "90", {}},
        {IDC_KST, "90.0000001", {"Achtung!: Kst Wert sehr hoch!"}},
        {IDC_KST, "150", {"Achtung!: Kst Wert sehr hoch!"}},
        {IDC_ISO, "0.05", {}},
        {IDC_ISO, "0.0500001", {"Achtung!: Wert Iso hoch"}},
        {IDC_ISO, "0.1", {"Achtung!: Wert Iso hoch"}},
        // a critical depth far above 70 m: shown, with the warning
        {IDC_H, "1000", {"Achtung!: Kritische Tiefe ausserhalb 0.05 bis 70 m: hgr, hEm und Fr nicht aussagekraeftig"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << " = " << c.text);
        FakeDialog d = mildExample();
        d.fields[c.control] = c.text;
        EXPECT_EQ(runUniformFlowCommand(d), CommandEnd::Completed);
        EXPECT_EQ(d.messages(), c.messages);
        // hp is the last result written, so a filled field shows the whole result list was
        // written.
        EXPECT_FALSE(d.fields[IDC_HP].empty());
    }
}

// Each warning is logged right after its own read and before the next one, and a later failure
// leaves those warnings in place.
TEST(UniformFlowCommand, WarningsComeBeforeTheLaterReadsAndTheirFailure) {
    FakeDialog d = mildExample();
    d.fields[IDC_KST] = "120";
    d.fields[IDC_ISO] = "0.08";
    d.fields[IDC_H] = "0";
    EXPECT_EQ(runUniformFlowCommand(d), CommandEnd::Stopped);
    const Lines expected = {"read bso", "read m", "read n", "read kst", "Achtung!: Kst Wert sehr hoch!",
                            "read Iso", "Achtung!: Wert Iso hoch", "read h", "Fehler!: Bitte Eingabe hu kontrollieren"};
    EXPECT_EQ(d.log, expected);
}

// kst = 0 and Iso = 7 both fail, but only the kst message appears, since kst is read and checked
// first.
TEST(UniformFlowCommand, WrongKstIsReportedBeforeWrongIso) {
    FakeDialog d = mildExample();
    d.fields[IDC_KST] = "0";
    d.fields[IDC_ISO] = "7";
    runUniformFlowCommand(d);
    EXPECT_EQ(d.messages(), Lines{"Fehler!: Bitte Eingabe kst kontrollieren"});
}

TEST(UniformFlowCommand, FailingCommandKeepsThePreviousResults) {
    FakeDialog d = mildExample();
    runUniformFlowCommand(d);
    const auto before = d.fields;
    d.fields[IDC_H] = "-1";
    EXPECT_EQ(runUniformFlowCommand(d), CommandEnd::Stopped);
    // Apart from the changed h, the refused run must leave every field, results included, exactly
    // as the successful run left it.
    auto after = d.fields;
    after[IDC_H] = before.at(IDC_H);
    EXPECT_EQ(after, before);
}

// The small-discharge case from the computation tests: the capped depth 70 is written as hgr and
// hEm, and its warning comes only after all eleven writes.
TEST(UniformFlowCommand, CriticalDepthOutsideTheBracketIsShownAndWarnedAbout) {
    FakeDialog d{QUOSTEL_FIELDS};
    d.fields = {{IDC_BSO, "1"}, {IDC_M, "0"}, {IDC_N, "0"}, {IDC_ISO, "1e-3"}, {IDC_KST, "30"}, {IDC_H, "0.01"}};
    EXPECT_EQ(runUniformFlowCommand(d), CommandEnd::Completed);
    EXPECT_EQ(d.fields[IDC_Q], "0.00043456");
    EXPECT_EQ(d.fields[IDC_HGR], "70");
    EXPECT_EQ(d.fields[IDC_HEM], "70");
    EXPECT_EQ(d.fields[IDC_A], "0.01");
    EXPECT_EQ(d.fields[IDC_U], "1.02");
    EXPECT_EQ(d.fields[IDC_K], "0.06");
    // the warning follows the last result
    ASSERT_GE(d.log.size(), 2u);
    EXPECT_EQ(d.log[d.log.size() - 2], "write hp=0.015");
    EXPECT_EQ(d.log.back(),
              "Achtung!: Kritische Tiefe ausserhalb 0.05 bis 70 m: hgr, hEm und Fr nicht aussagekraeftig");
}

// A rectangle 5000 m wide and 20 m deep gives a discharge large enough to be written with an
// exponent; only the presence of e+0 is checked.
TEST(UniformFlowCommand, LargeDischargeSwitchesToExponentNotation) {
    FakeDialog d{QUOSTEL_FIELDS};
    d.fields = {{IDC_BSO, "5000"}, {IDC_M, "0"}, {IDC_N, "0"}, {IDC_ISO, "0.01"}, {IDC_KST, "40"}, {IDC_H, "20"}};
    runUniformFlowCommand(d);
    EXPECT_NE(d.fields[IDC_Q].find("e+0"), std::string::npos) << d.fields[IDC_Q];
}

}  // namespace

namespace {

// Texts a user could type into any field; none may crash the command or
// reach undefined behaviour (the tests also run under the sanitizers).
const char* const HOSTILE[] = {
    "", " ", "-", "+", ".", "e5", "1e", "-0", "+INF", "-INF", "+NAN", "-NAN", "1e308", "1e309", "-1e309",
    "4.9e-324", "1e-320", "1e-400", "0x1p3", "\t\r\n\v\f7", "1,5", "\xFC\xE4\xF6", "%s%n%d", "99999999999999999999",
    "0.0000000000000000000000000000000000000000000001", "5000", "1000", "100", "150", "0.1",
};

// Whatever a field holds, the command either fails that field's own check,
// with its message and no result written, or writes the eleven results, in
// their order, each a number as the display format writes it, with nothing
// but warnings among its messages.
TEST(UniformFlowCommand, HostileTextsInEveryField) {
    // A refused run must end with the message of the very field that was altered, not of another
    // one.
    const std::map<int, std::string> ownMessage = {
        {IDC_BSO, "Fehler!: Bitte Eingabe bso kontrollieren"}, {IDC_M, "Fehler!: Bitte Eingabe m kontrollieren"},
        {IDC_N, "Fehler!: Bitte Eingabe n kontrollieren"},     {IDC_ISO, "Fehler!: Bitte Eingabe Iso kontrollieren"},
        {IDC_KST, "Fehler!: Bitte Eingabe kst kontrollieren"}, {IDC_H, "Fehler!: Bitte Eingabe hu kontrollieren"},
    };
    const Lines warnings = {
        "Achtung!: Kst Wert sehr hoch!", "Achtung!: Wert Iso hoch",
        "Achtung!: Kritische Tiefe ausserhalb 0.05 bis 70 m: hgr, hEm und Fr nicht aussagekraeftig"};
    const Lines resultOrder = {"A", "U", "R", "hE", "v", "Q", "hgr", "hEm", "Fr", "k", "hp"};
    // With 30 texts in 6 fields there are 180 runs; both counts must exceed 30, so each branch is
    // taken by many inputs.
    int completed = 0, refused = 0;
    for (int control : {IDC_BSO, IDC_M, IDC_N, IDC_ISO, IDC_KST, IDC_H}) {
        for (const char* text : HOSTILE) {
            SCOPED_TRACE(testing::Message() << control << " = \"" << text << '"');
            FakeDialog d = mildExample();
            d.fields[control] = text;
            const CommandEnd end = runUniformFlowCommand(d);
            Lines written, messages;
            for (const std::string& entry : d.log) {
                // rfind(prefix, 0) == 0 tests for a prefix; entries that are neither writes nor
                // reads are messages.
                if (entry.rfind("write ", 0) == 0) {
                    written.push_back(entry.substr(6));
                } else if (entry.rfind("read ", 0) != 0) {
                    messages.push_back(entry);
                }
            }
            if (end == CommandEnd::Completed) {
                ++completed;
                ASSERT_EQ(written.size(), resultOrder.size());
                for (std::size_t i = 0; i < written.size(); ++i) {
                    // The name is the text before '=', the value everything after it.
                    const std::string name = written[i].substr(0, written[i].find('='));
                    const std::string value = written[i].substr(name.size() + 1);
                    EXPECT_EQ(name, resultOrder[i]);
                    // a number: digits, sign, point and exponent only; no nan or inf
                    EXPECT_FALSE(value.empty());
                    // The only letter allowed is e, so any text of nan or inf fails here.
                    EXPECT_EQ(value.find_first_not_of("0123456789.-+e"), std::string::npos) << written[i];
                }
                for (const std::string& m : messages) {
                    EXPECT_NE(std::find(warnings.begin(), warnings.end(), m), warnings.end()) << m;
                }
            } else {
                ++refused;
                EXPECT_TRUE(written.empty());
                // Guards messages.back() below.
                ASSERT_FALSE(messages.empty());
                EXPECT_EQ(messages.back(), ownMessage.at(control));
            }
        }
    }
    EXPECT_GT(completed, 30);
    EXPECT_GT(refused, 30);
}

TEST(UniformFlowCommand, ExtremeInputsThatPassTheChecks) {
    // Three sets that pass every check: all values 1e-300 with both slopes 0; all at their upper
    // bounds; and widths and depth at 4.9e-324, the smallest positive subnormal double, with Iso
    // and kst exactly at their warning thresholds.
    const std::map<int, std::string> cases[] = {
        {{IDC_BSO, "1e-300"}, {IDC_M, "0"}, {IDC_N, "0"}, {IDC_ISO, "1e-300"}, {IDC_KST, "1e-300"}, {IDC_H, "1e-300"}},
        {{IDC_BSO, "5000"}, {IDC_M, "100"}, {IDC_N, "100"}, {IDC_ISO, "0.1"}, {IDC_KST, "150"}, {IDC_H, "1000"}},
        {{IDC_BSO, "4.9e-324"}, {IDC_M, "4.9e-324"}, {IDC_N, "0"}, {IDC_ISO, "0.05"}, {IDC_KST, "90"}, {IDC_H, "4.9e-324"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        const auto& fields = cases[i];
        FakeDialog d{QUOSTEL_FIELDS};
        d.fields = fields;
        EXPECT_EQ(runUniformFlowCommand(d, QuostelOutputs{true, false}), CommandEnd::Completed);
        EXPECT_FALSE(d.fields[IDC_HP].empty());
        // Every result a number, or '-' where it has none: never inf or nan.
        for (const std::string& entry : d.log) {
            if (entry.rfind("write ", 0) != 0) continue;
            const std::string value = entry.substr(entry.find('=') + 1);
            // Unlike the hostile-text test, a result may here be written as '-'.
            EXPECT_TRUE(value == "-" || (!value.empty() && value.find_first_not_of("0123456789.-+e") == std::string::npos))
                << entry;
        }
    }
}

// A result beyond the range of a double is shown as having none. In a slot
// 1e-300 m wide the parabola of equal area, k = 3 A / (4 b^3) with b half
// the top width, overflows, and its height k b^2 with it; the other results
// stay numbers. At a depth of 1e-300 m in that slot the area underflows to
// 0, and the hydraulic depth A / B and the Froude number on it are 0 / 0.
TEST(UniformFlowCommand, ResultsBeyondTheRangeOfADoubleAreShownAsNone) {
    const struct {
        const char* h;
        Lines none;
    } cases[] = {
        {"1", {"k", "hp"}},
        {"1e-300", {"k", "hp", "FrD", "F"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        FakeDialog d{QUOSTEL_FIELDS};
        d.fields = {{IDC_BSO, "1e-300"}, {IDC_M, "0"}, {IDC_N, "0"}, {IDC_ISO, "0.001"}, {IDC_KST, "30"}, {IDC_H, c.h}};
        EXPECT_EQ(runUniformFlowCommand(d, QuostelOutputs{true, false}), CommandEnd::Completed);
        Lines none;
        for (const std::string& entry : d.log) {
            if (entry.rfind("write ", 0) != 0) continue;
            const std::string name = entry.substr(6, entry.find('=') - 6);
            const std::string value = entry.substr(entry.find('=') + 1);
            // Ic and hs have none here for want of a critical depth.
            if (value == "-" && name != "Ic" && name != "hs") none.push_back(name);
            // Neither i nor n may appear in a value, as either would come from inf or nan text.
            EXPECT_EQ(value.find_first_of("in"), std::string::npos) << entry;
        }
        // Compared as a sequence, so the order of the names counts as well as their presence.
        EXPECT_EQ(none, c.none);
    }
}

}  // namespace
