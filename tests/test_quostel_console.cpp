#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "calculator/uniform_flow.h"
#include "tests/run_program.h"
#include "tests/temp_folder.h"

namespace {

const std::string QUOSTEL = QUOSTEL_PATH;

TEST(QuostelConsole, MildExample) {
    const ProgramRun run = runProgram(QUOSTEL, {"bso=2", "m=1.5", "n=1.5", "Iso=1e-3", "kst=30", "h=1"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "A=3.5\nU=5.6056\nR=0.62438\nhE=1.0245\nv=0.69303\nQ=2.4256\nhgr=0.46934\nhEm=0.65553\n"
              "Fr=0.32298\nk=0.168\nhp=1.05\n");
}

TEST(QuostelConsole, WarningsAndChecksGoToStandardError) {
    const ProgramRun warned = runProgram(QUOSTEL, {"bso=2", "m=1.5", "n=1.5", "Iso=0.07", "kst=30", "h=1"});
    EXPECT_EQ(warned.exitCode, 0);
    EXPECT_EQ(warned.err, "Achtung!: Wert Iso hoch\n");
    EXPECT_NE(warned.out.find("v=8.1031\n"), std::string::npos);

    const ProgramRun stopped = runProgram(QUOSTEL, {"bso=2", "kst=95", "Iso=0.0", "h=1"});
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(stopped.err, "Achtung!: Kst Wert sehr hoch!\nFehler!: Bitte Eingabe Iso kontrollieren\n");
    EXPECT_EQ(stopped.out, "");

    const ProgramRun empty = runProgram(QUOSTEL, {});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, "Fehler!: Bitte Eingabe bso kontrollieren\n");
}

TEST(QuostelConsole, TextAfterTheFirstEqualsSignIsTheField) {
    // "m==1" sets m to "=1", which reads as 0; a later argument wins.
    const ProgramRun run =
        runProgram(QUOSTEL, {"bso=9", "bso=2", "m==1", "n=1.5", "Iso=1e-3 ", "kst=30abc", "h=1,9"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("A=2.75\n"), std::string::npos) << run.out;
}

TEST(QuostelConsole, UsageErrors) {
    for (const auto& args : {std::vector<std::string>{"bso"}, {"x=1"}, {"bso=1", "H=2"}, {"=3"}}) {
        SCOPED_TRACE(args.back());
        const ProgramRun run = runProgram(QUOSTEL, args);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: quostel"), std::string::npos);
    }
    const ProgramRun help = runProgram(QUOSTEL, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: quostel [NAME=TEXT ...]", 0), 0u);
    EXPECT_NE(help.out.find("--table h=FROM:TO:STEP"), std::string::npos);
    EXPECT_NE(help.out.find("Q"), std::string::npos);
}

TEST(QuostelConsole, LongFieldTextIsCutNotOverrun) {
    const std::string longText(100000, '7');
    const ProgramRun run = runProgram(QUOSTEL, {"bso=" + longText, "Iso=1e-3", "kst=30", "h=1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Fehler!: Bitte Eingabe bso kontrollieren\n");
}

}  // namespace

namespace {

class QuostelOutput : public TempFolderTest {};

TEST_F(QuostelOutput, LostResultsAreAnErrorNotASuccess) {
    // Standard output on a full device: the results cannot be written.
    const std::string command = std::string(QUOSTEL) +
                                " bso=2 m=1.5 n=1.5 Iso=1e-3 kst=30 h=1 >/dev/full 2>'" + folder + "/err'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile(folder + "/err"), "quostel: standard output could not be written\n");

    const std::string help = std::string(QUOSTEL) + " --help >/dev/full 2>'" + folder + "/help'";
    const int helpStatus = std::system(help.c_str());
    ASSERT_TRUE(WIFEXITED(helpStatus));
    EXPECT_EQ(WEXITSTATUS(helpStatus), 1);
    EXPECT_EQ(readFile(folder + "/help"), "quostel: standard output could not be written\n");
}

}  // namespace

namespace {

TEST(QuostelConsole, DepthFromDischarge) {
    const ProgramRun run = runProgram(QUOSTEL, {"bso=2", "m=1.5", "n=1.5", "Iso=1e-3", "kst=30", "Q=2.4256181984"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("h=1\nA=3.5\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\nQ=2.4256\n"), std::string::npos);

    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{"bso=2", "Iso=1e-3", "kst=30", "Q=0"}, 1, "Fehler!: Bitte Eingabe Q kontrollieren\n"},
        {{"bso=2", "Iso=1e-3", "kst=30", "Q=-NAN"}, 1, "Fehler!: Bitte Eingabe Q kontrollieren\n"},
        {{"bso=2", "Iso=1e-3", "kst=30", "Q=+INF"}, 1, "Fehler!: Bitte Eingabe Q kontrollieren\n"},
        {{"bso=2", "Iso=1e-3", "kst=30", "Q=1e309"}, 1, "Fehler!: Bitte Eingabe Q kontrollieren\n"},
        {{"bso=2", "Iso=1e-3", "kst=30", "Q=1e9"}, 1, "Achtung!: Wassertiefe ueber 1000 m\n"},
        {{"bso=0", "Iso=1e-3", "kst=30", "Q=1"}, 1, "Fehler!: Bitte Eingabe bso kontrollieren\n"},
        {{"bso=2", "Iso=1e-3", "kst=30", "Q=1", "h=1"}, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProgramRun bad = runProgram(QUOSTEL, c.args);
        EXPECT_EQ(bad.exitCode, c.exitCode);
        EXPECT_EQ(bad.out, "");
        if (c.err != nullptr) {
            EXPECT_EQ(bad.err, c.err);
        }
    }
}

TEST(QuostelConsole, RatingTable) {
    const ProgramRun run =
        runProgram(QUOSTEL, {"--table", "h=0.5:2:0.25", "bso=2", "m=1.5", "n=1.5", "Iso=1e-3", "kst=30"});
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> rows;
    for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        rows.push_back(run.out.substr(start, end - start));
    }
    ASSERT_EQ(rows.size(), 1u + 7u);
    EXPECT_EQ(rows[0], "h,A,U,R,hE,v,Q,hgr,hEm,Fr,k,hp");
    EXPECT_EQ(rows[3].rfind("1,3.5,", 0), 0u);  // the row of h 1: A 3.5
    EXPECT_EQ(rows[7].rfind("2,10,", 0), 0u);

    // The last row is TO itself where the steps land on it up to their
    // rounding: 0.1 + 2 * 0.1 lies a little above 0.3, and the row is that
    // of the table of 0.3 alone.
    const struct {
        const char* range;
        const char* lastAlone;  // a table of the last depth alone
        std::vector<std::string> depths;
    } ranges[] = {
        {"h=0.5:2:0.25", "h=2:2:1", {"0.5", "0.75", "1", "1.25", "1.5", "1.75", "2"}},
        {"h=0.1:0.3:0.1", "h=0.3:0.3:1", {"0.1", "0.2", "0.3"}},
    };
    for (const auto& c : ranges) {
        SCOPED_TRACE(c.range);
        const std::vector<std::string> table =
            splitLines(runProgram(QUOSTEL, {"--table", c.range, "bso=2", "m=1.5", "n=1.5", "Iso=1e-3", "kst=30"}).out);
        ASSERT_EQ(table.size(), 1u + c.depths.size());
        for (std::size_t i = 0; i < c.depths.size(); ++i) {
            EXPECT_EQ(table[1 + i].substr(0, table[1 + i].find(',')), c.depths[i]);
        }
        const std::vector<std::string> alone =
            splitLines(runProgram(QUOSTEL, {"--table", c.lastAlone, "bso=2", "m=1.5", "n=1.5", "Iso=1e-3", "kst=30"}).out);
        ASSERT_EQ(alone.size(), 2u);
        EXPECT_EQ(table.back(), alone[1]);
    }

    for (const char* range : {"h=0:1:0.1", "h=1:0.5:0.1", "h=1:2:0", "h=1:2:-1", "h=1:1001:1", "h=0.001:1000:0.001",
                              "h=1:2", "x=1:2:0.5", "h=a:2:1", "h=1:2:0.5x",
                              "h=1:1.0000000000000002:1e-20"}) {  // the step does not deepen the rows
        SCOPED_TRACE(range);
        const ProgramRun bad = runProgram(QUOSTEL, {"--table", range, "bso=2", "Iso=1e-3", "kst=30"});
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_EQ(bad.out, "");
        EXPECT_NE(bad.err.find("usage: quostel"), std::string::npos);
    }
    const ProgramRun last = runProgram(QUOSTEL, {"--table"});
    EXPECT_EQ(last.exitCode, 2);

    // Critical depths outside the solver's bracket are told once, after the
    // table, as for a single depth.
    const ProgramRun shallow =
        runProgram(QUOSTEL, {"--table", "h=0.001:0.003:0.001", "bso=2", "Iso=1e-3", "kst=30"});
    EXPECT_EQ(shallow.exitCode, 0);
    EXPECT_EQ(splitLines(shallow.out).size(), 4u);
    EXPECT_EQ(shallow.err, "Achtung!: Kritische Tiefe ausserhalb 0.05 bis 70 m: hgr, hEm und Fr nicht aussagekraeftig\n");
    EXPECT_EQ(run.err, "");
}

// The table by discharge: each row the discharge given, then the row of
// the table by depth at the depth that --solve h finds for it, to its 17
// digits; a discharge that no depth up to 1000 m carries gets empty fields.
TEST(QuostelConsole, RatingTableByDischarge) {
    const std::vector<std::string> channel = {"bso=2", "m=1.5", "n=1.5", "Iso=1e-3", "kst=30"};
    std::vector<std::string> args = {"--table", "Q=1:10:3"};
    args.insert(args.end(), channel.begin(), channel.end());
    const ProgramRun run = runProgram(QUOSTEL, args);
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> rows = splitLines(run.out);
    ASSERT_EQ(rows.size(), 1u + 4u);
    EXPECT_EQ(rows[0], "Q,h,A,U,R,hE,v,Q,hgr,hEm,Fr,k,hp");
    const char* discharges[] = {"1", "4", "7", "10"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(discharges[i]);
        const std::string& row = rows[1 + i];
        ASSERT_EQ(row.substr(0, row.find(',')), discharges[i]);
        std::vector<std::string> solve = {"--solve", "h", std::string("Q=") + discharges[i]};
        solve.insert(solve.end(), channel.begin(), channel.end());
        const std::vector<std::string> solved = splitLines(runProgram(QUOSTEL, solve).out);
        ASSERT_FALSE(solved.empty());
        const double h = std::strtod(solved[0].substr(2).c_str(), nullptr);  // h=...
        const std::string depthRow = row.substr(row.find(',') + 1);
        EXPECT_EQ(std::strtod(depthRow.c_str(), nullptr), h);
        // The rest is the row of the table by depth at that depth.
        char depthText[80];
        std::snprintf(depthText, sizeof depthText, "h=%.17g:%.17g:1", h, h);
        std::vector<std::string> byDepth = {"--table", depthText};
        byDepth.insert(byDepth.end(), channel.begin(), channel.end());
        const std::vector<std::string> table = splitLines(runProgram(QUOSTEL, byDepth).out);
        ASSERT_EQ(table.size(), 2u);
        EXPECT_EQ(depthRow.substr(depthRow.find(',')), table[1].substr(table[1].find(',')));
    }
    const ProgramRun none = runProgram(QUOSTEL, {"--table", "Q=1e9:1e9:1", "bso=2", "m=1.5", "n=1.5", "Iso=1e-3", "kst=30"});
    EXPECT_EQ(none.exitCode, 0);
    ASSERT_EQ(splitLines(none.out).size(), 2u);
    EXPECT_EQ(splitLines(none.out)[1], "1e+09,,,,,,,,,,,,");
    for (const char* range : {"Q=0:1:0.5", "Q=2:1:0.5", "Q=1:2:0"}) {
        SCOPED_TRACE(range);
        EXPECT_EQ(runProgram(QUOSTEL, {"--table", range, "bso=2", "Iso=1e-3", "kst=30"}).exitCode, 2);
    }
}

TEST(QuostelConsole, TinyDischargesAreSolvedOrRefused) {
    // A depth of some 4e-8 m: its discharge is the one given, to five digits.
    const ProgramRun trickle = runProgram(QUOSTEL, {"bso=2", "m=1.5", "n=1.5", "Iso=1e-3", "kst=30", "Q=1e-12"});
    EXPECT_EQ(trickle.exitCode, 0);
    EXPECT_NE(trickle.out.find("\nQ=1e-12\n"), std::string::npos) << trickle.out;
    const ProgramRun drop = runProgram(QUOSTEL, {"bso=2", "m=1.5", "n=1.5", "Iso=1e-3", "kst=30", "Q=1e-11"});
    EXPECT_NE(drop.out.find("\nQ=1e-11\n"), std::string::npos) << drop.out;
}

}  // namespace

namespace {

TEST(QuostelConsole, SolveForEachUnknown) {
    const std::vector<std::string> channel = {"bso=2", "m=1.5", "n=1.5", "Iso=1e-3", "kst=30", "h=1"};
    const struct {
        const char* solve;
        const char* first;  // the line of the solved value, up to its digits
    } cases[] = {{"h", "h=0.99999998"},  {"bso", "bso=1.999999"},  {"m", "m=1.499999"},     {"n", "n=1.499999"},
                 {"m=n", "m=1.499999"}, {"kst", "kst=29.99999"}, {"Iso", "Iso=0.00099999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solve);
        std::vector<std::string> args = {"--solve", c.solve, "Q=2.4256181984"};
        const std::string name = c.solve;
        for (const std::string& field : channel) {
            const std::string fieldName = field.substr(0, field.find('='));
            if (fieldName != name && !(name == "m=n" && (fieldName == "m" || fieldName == "n"))) args.push_back(field);
        }
        const ProgramRun run = runProgram(QUOSTEL, args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind(c.first, 0), 0u) << run.out;
        // 17 significant digits, then the eleven results of that value
        const std::string firstLine = run.out.substr(0, run.out.find('\n'));
        std::string digits = firstLine.substr(firstLine.find('=') + 1);
        digits = digits.substr(0, digits.find('e'));
        digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
        EXPECT_EQ(digits.substr(digits.find_first_not_of('0')).size(), 17u) << firstLine;
        EXPECT_NE(run.out.find("\nA=3.5\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("\nQ=2.4256\n"), std::string::npos) << run.out;
    }
}

TEST(QuostelConsole, SolvedValuesOutsideTheirFieldOrNone) {
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    } cases[] = {
        // more than kst 150 can carry: the roughness field's message
        {{"--solve", "kst", "bso=2", "Iso=1e-3", "h=1", "Q=100"}, 1, "Fehler!: Bitte Eingabe kst kontrollieren\n"},
        // a solved kst above 90 gets the field's warning, then the results
        {{"--solve", "kst", "bso=2", "Iso=1e-3", "h=1", "Q=4"}, 0, "Achtung!: Kst Wert sehr hoch!\n"},
        // a slope beyond 0.1, a width beyond 5000 m, a bank below 0
        {{"--solve", "Iso", "bso=2", "kst=30", "h=1", "Q=100"}, 1, "Fehler!: Bitte Eingabe Iso kontrollieren\n"},
        {{"--solve", "bso", "Iso=1e-3", "kst=30", "h=1", "Q=1e6"}, 1, "Fehler!: Bitte Eingabe bso kontrollieren\n"},
        {{"--solve", "m", "bso=2", "n=1.5", "Iso=1e-3", "kst=30", "h=1", "Q=0.5"}, 1,
         "Fehler!: Bitte Eingabe m kontrollieren\n"},
        // a discharge in the jump of the slope's velocity formulas at 0.05
        {{"--solve", "Iso", "bso=1", "kst=30", "h=0.2", "Q=0.4"}, 1, "Achtung!: Kein Wert von Iso liefert Q\n"},
        // the inputs keep their checks and order
        {{"--solve", "bso", "m=-1", "Iso=1e-3", "kst=30", "h=1", "Q=1"}, 1, "Fehler!: Bitte Eingabe m kontrollieren\n"},
        {{"--solve", "bso", "Iso=1e-3", "kst=30", "h=1", "Q=-1"}, 1, "Fehler!: Bitte Eingabe Q kontrollieren\n"},
        {{"--solve", "bso", "Iso=1e-3", "kst=30", "Q=1"}, 1, "Fehler!: Bitte Eingabe hu kontrollieren\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ProgramRun run = runProgram(QUOSTEL, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
        if (c.exitCode != 0) {
            EXPECT_EQ(run.out, "");
        }
    }
}

// A discharge exactly at the bed slope where the steep-slope formula begins:
// where that formula gives more than the Strickler velocity's limit (a small
// hydraulic radius), the discharge of 0.05 itself is carried by 0.05 itself;
// the Strickler velocity's limit is reached by no slope.
TEST(QuostelConsole, SolvedSlopeAtTheSteepSlopeLimit) {
    const UniformFlowInput channel{{1.0, 0.0, 0.0}, 30.0, STEEP_SLOPE_LIMIT, 0.2};
    auto text = [](double value) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.17g", value);  // reads back to the same double
        return std::string(digits);
    };
    const struct {
        const char* name;
        double Q;
        int exitCode;
        std::string first;  // the first line of the output
        const char* err;
    } cases[] = {
        {"steep start", uniformDischarge(channel, 0.2), 0, "Iso=" + text(STEEP_SLOPE_LIMIT), ""},
        {"mild end", mildSlopeDischarge(channel, 0.2), 1, "", "Achtung!: Kein Wert von Iso liefert Q\n"},
    };
    ASSERT_LT(cases[1].Q, cases[0].Q);  // the discharge jumps up at the limit
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runProgram(QUOSTEL, {"--solve", "Iso", "bso=1", "kst=30", "h=0.2", "Q=" + text(c.Q)});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.first);
    }
}

TEST(QuostelConsole, OptionsThatMakeNoSenseAreUsageErrors) {
    const std::vector<std::string> cases[] = {
        {"--solve", "bso", "bso=2", "Iso=1e-3", "kst=30", "h=1", "Q=1"},  // solved for, and given
        {"--solve", "bso", "Iso=1e-3", "kst=30", "h=1"},                  // no discharge
        {"--solve", "Q", "bso=2", "Iso=1e-3", "kst=30", "h=1", "Q=1"},    // no such unknown
        {"--solve", "bso", "--solve", "kst", "Iso=1e-3", "h=1", "Q=1"},   // two unknowns
        {"--solve", "m=n", "m=1", "bso=2", "Iso=1e-3", "kst=30", "h=1", "Q=1"},
        {"--solve", "bso", "--table", "h=1:2:0.5", "Iso=1e-3", "kst=30", "Q=1"},
        {"--extra", "--extra", "bso=2", "Iso=1e-3", "kst=30", "h=1"},
        {"bso=2", "Iso=1e-3", "kst=30", "h=1", "Q=1"},                    // both, no unknown
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ProgramRun run = runProgram(QUOSTEL, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        // one line of reason, then the usage
        EXPECT_EQ(run.err.rfind("quostel: ", 0), 0u);
        EXPECT_NE(run.err.find("\nusage: quostel"), std::string::npos);
    }
}

TEST(QuostelConsole, ExtraResultsAndTheirColumns) {
    const ProgramRun run = runProgram(QUOSTEL, {"--extra", "bso=2", "m=1.5", "n=1.5", "Iso=1e-3", "kst=30", "h=1"});
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> out = splitLines(run.out);
    ASSERT_EQ(out.size(), 18u);
    EXPECT_EQ(out[10], "hp=1.05");
    const std::vector<std::string> names = {"B", "D", "FrD", "Ic", "tau", "F", "hs"};
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(out[11 + i].substr(0, names[i].size() + 1), names[i] + "=");
    EXPECT_EQ(out[11], "B=5");
    EXPECT_EQ(out[12], "D=0.7");

    // Without a critical depth neither the critical slope nor the sequent
    // depth has a value.
    const ProgramRun trickle = runProgram(QUOSTEL, {"--extra", "bso=1", "Iso=1e-3", "kst=30", "h=0.01"});
    EXPECT_NE(trickle.out.find("\nIc=-\n"), std::string::npos) << trickle.out;
    EXPECT_NE(trickle.out.find("\nhs=-\n"), std::string::npos) << trickle.out;

    const ProgramRun table =
        runProgram(QUOSTEL, {"--table", "h=0.01:1:0.33", "--extra", "bso=1", "Iso=1e-3", "kst=30"});
    EXPECT_EQ(table.exitCode, 0);
    const std::vector<std::string> rows = splitLines(table.out);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "h,A,U,R,hE,v,Q,hgr,hEm,Fr,k,hp,B,D,FrD,Ic,tau,F,hs");
    for (const std::string& row : rows) EXPECT_EQ(std::count(row.begin(), row.end(), ','), 18) << row;
    // no Ic and no hs at a depth of 1 cm: the critical depth lies below 5 cm
    std::vector<std::string> cells;
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = rows[1].find(',', start);
        cells.push_back(rows[1].substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    ASSERT_EQ(cells.size(), 19u);
    EXPECT_EQ(cells[15], "");
    EXPECT_EQ(cells[18], "");
    EXPECT_EQ(cells[12], "1");  // B
}

// In a slot 1e-300 m wide, 1e-300 m deep, the area underflows to 0: the
// hydraulic depth A / B, the Froude number on it and the specific force are
// 0 / 0, the parabola's constant 3 A / (4 b^3) and its height overflow.
// Each is shown as having no value ('-', an empty field in the table), as
// --help promises, never as inf or nan.
TEST(QuostelConsole, ResultsWithoutAValueAreNeverInfOrNan) {
    const std::vector<std::string> slot = {"bso=1e-300", "m=0", "n=0", "Iso=1e-3", "kst=30"};
    std::vector<std::string> args = slot;
    args.insert(args.end(), {"--extra", "h=1e-300"});
    const ProgramRun run = runProgram(QUOSTEL, args);
    EXPECT_EQ(run.exitCode, 0);
    for (const char* none : {"\nk=-\n", "\nhp=-\n", "\nFrD=-\n", "\nF=-\n"}) {
        EXPECT_NE(run.out.find(none), std::string::npos) << none << run.out;
    }
    args = slot;
    args.insert(args.end(), {"--extra", "--table", "h=1e-300:1:0.5"});
    const ProgramRun table = runProgram(QUOSTEL, args);
    EXPECT_EQ(table.exitCode, 0);
    const std::vector<std::string> rows = splitLines(table.out);
    ASSERT_EQ(rows.size(), 4u);
    for (const std::string& row : rows) EXPECT_EQ(std::count(row.begin(), row.end(), ','), 18) << row;
    for (const std::string& output : {run.out, table.out}) {
        std::string lower = output;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(lower.find("inf"), std::string::npos) << output;
        EXPECT_EQ(lower.find("nan"), std::string::npos) << output;
    }
}

}  // namespace
