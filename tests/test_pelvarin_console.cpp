#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <cstdio>
#include <cstdlib>

#include "tests/run_program.h"
#include "tests/temp_folder.h"

namespace {

const std::string PELVARIN = PELVARIN_PATH;

std::vector<std::string> exampleArgs(const std::string& file) {
    return {"bso=2", "m=1.5", "n=1.5",   "Q=10",   "kst=30", "Iso=0.001",
            "beta=1", "l=100", "hu=3",   "wsp=103", "Pa=20", "file=" + file};
}

class PelvarinConsole : public TempFolderTest {};

TEST_F(PelvarinConsole, WritesTheReportRelativeToTheCurrentFolder) {
    const ProgramRun run = runProgram(PELVARIN, exampleArgs("Bericht"), folder);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Info: Datei wurde erstellt\n");
    const std::string report = readFile(folder + "/Bericht.txt");
    EXPECT_EQ(report.rfind("Eingegebene Daten: \r\n", 0), 0u);

    const ProgramRun again = runProgram(PELVARIN, exampleArgs("Bericht"), folder);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "Fehler!: Datei schon vorhanden\n");
    EXPECT_EQ(readFile(folder + "/Bericht.txt"), report);
}

TEST_F(PelvarinConsole, DrawdownsOfTheWorkedChannel) {
    // hn 1.998 m, hgr 1.048 m. The lengths of the continuous profile, from
    // the gradually varied flow equation, are 1136.2, 1148.1 and 1096.1 m.
    const struct {
        const char* hu;
        const char* line;
    } cases[] = {
        {"1.3", "Senkungsweite: \t       1136[m]"},
        {"1.05", "Senkungsweite: \t       1148[m]"},
        {"1.5", "Senkungsweite: \t       1096[m]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hu);
        const std::string file = std::string("hu") + c.hu;
        const ProgramRun run = runProgram(PELVARIN,
                                          {"bso=2", "m=1.5", "n=1.5", "Q=10", "kst=30", "Iso=0.001", "beta=1",
                                           "l=100", std::string("hu=") + c.hu, "wsp=100", "Pa=20", "file=" + file},
                                          folder);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "Info: Datei wurde erstellt\n");
        EXPECT_NE(readFile(folder + "/" + file + ".txt").find(c.line), std::string::npos);
    }
}

TEST_F(PelvarinConsole, ChecksAndUsage) {
    const ProgramRun empty = runProgram(PELVARIN, {}, folder);
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, "Fehler!: Bitte Eingabe kst kontrollieren\n");

    const ProgramRun noKst = runProgram(PELVARIN, {"bso=1"}, folder);
    EXPECT_EQ(noKst.err, "Fehler!: Bitte Eingabe kst kontrollieren\n");

    for (const auto& args : {std::vector<std::string>{"hn=1"}, {"file"}, {"Bso=2"}}) {
        SCOPED_TRACE(args[0]);
        const ProgramRun bad = runProgram(PELVARIN, args, folder);
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_NE(bad.err.find("usage: pelvarin"), std::string::npos);
    }
    const ProgramRun help = runProgram(PELVARIN, {"--help"}, folder);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("bso m n Q kst Iso beta l hu wsp Pa file"), std::string::npos);
}

TEST_F(PelvarinConsole, FailedWritesAreReportedAndLeaveNoFile) {
    // The body of this report is 1,011,xxx bytes; a file size limit makes the
    // write fail first in the body, then only in the closing lines. The
    // program is not killed by the limit's signal but sees the write fail.
    std::vector<std::string> args = exampleArgs("full");
    args[10] = "Pa=15000";
    const ProgramRun measured = runProgram(PELVARIN, args, folder);
    ASSERT_EQ(measured.exitCode, 0);
    const std::string report = readFile(folder + "/full.txt");
    const std::size_t trailer = report.size() - report.find("\r\n\r\nPelvarin 1.0");
    std::remove((folder + "/full.txt").c_str());

    const ProgramRun body = runProgram(PELVARIN, args, folder, 64 * 1024);
    EXPECT_EQ(body.exitCode, 1);
    EXPECT_EQ(body.err, "Fehler: Datei konnte nicht erstellt werden!\n");
    EXPECT_EQ(readFile(folder + "/full.txt"), "");
    EXPECT_NE(access((folder + "/full.txt").c_str(), F_OK), 0);

    // Once "Datei wurde erstellt" has been shown, the report is kept: only
    // its closing lines are missing, and the user is told so.
    const std::size_t limit = report.size() - trailer / 2;
    const ProgramRun closing = runProgram(PELVARIN, args, folder, static_cast<long>(limit));
    EXPECT_EQ(closing.exitCode, 1);
    EXPECT_EQ(closing.err, "Info: Datei wurde erstellt\nFehler: Schlusszeilen konnten nicht geschrieben werden\n");
    EXPECT_EQ(readFile(folder + "/full.txt"), report.substr(0, limit));
}

std::vector<double> csvNumbers(const std::string& line) {
    std::vector<double> out;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(',', start);
        if (end == std::string::npos) end = line.size();
        double value = 0;
        std::from_chars(line.data() + start, line.data() + end, value);
        out.push_back(value);
        start = end + 1;
    }
    return out;
}

std::string fixed(double value, int width, int precision) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", width, precision, value);
    return text;
}

TEST_F(PelvarinConsole, SummaryAfterTheCommand) {
    std::vector<std::string> args = exampleArgs("summary");
    args.insert(args.begin(), "--summary");
    const ProgramRun run = runProgram(PELVARIN, args, folder);
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> out = splitLines(run.out);
    ASSERT_EQ(out.size(), 7u) << run.out;
    EXPECT_EQ(out[0].rfind("hn=1.99803930", 0), 0u);
    EXPECT_EQ(out[1].rfind("hgr=1.04787882", 0), 0u);
    EXPECT_EQ(out[2], "hb=" + out[1].substr(4));  // beta 1: the same critical depth
    EXPECT_EQ(out[3], "profile=M1");
    EXPECT_EQ(out[4], "kind=Stauweite");
    EXPECT_EQ(out[5], "length=2360");
    EXPECT_EQ(out[6], "direction=upstream");
    // 17 significant digits read back to the depth itself
    EXPECT_EQ(out[0].size(), std::string("hn=").size() + 18);

    // A backwater of a steep channel ends in a jump, with its warning; a
    // stopped command prints no summary.
    args = exampleArgs("steep");
    args[5] = "Iso=0.05";
    args.push_back("--summary");
    const ProgramRun steep = runProgram(PELVARIN, args, folder);
    const std::vector<std::string> steepOut = splitLines(steep.out);
    ASSERT_EQ(steepOut.size(), 11u) << steep.out;
    EXPECT_EQ(steepOut[3], "profile=S1");
    EXPECT_EQ(steepOut[6], "warning=Wechselsprung am oberen Ende der Stauweite");
    EXPECT_EQ(steepOut[7], "direction=upstream");
    EXPECT_EQ(steepOut[8], "jump=" + steepOut[5].substr(7));  // the last station before the jump: the length
    EXPECT_EQ(steepOut[9], "jump_h1=" + steepOut[0].substr(3));  // the supercritical normal depth
    const ProgramRun stopped = runProgram(PELVARIN, {"--summary", "bso=2"}, folder);
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(stopped.out, "");
}

TEST_F(PelvarinConsole, CsvOfTheMarchAgreesWithTheReportRows) {
    // At a spacing of 1 m the profile table is the 1 m march itself, so the
    // report's rows print the CSV's values rounded. The energy level holds
    // beta times the velocity head, for beta 1 and for a beta of its own.
    const struct {
        const char* beta;
        double value;
        const char* report;  // the file field
        const char* csv;
    } betas[] = {{"beta=1", 1.0, "csv", "march.csv"}, {"beta=1.25", 1.25, "csv-beta", "march-beta.csv"}};
    for (const auto& b : betas) {
        SCOPED_TRACE(b.beta);
        std::vector<std::string> args = exampleArgs(b.report);
        args[6] = b.beta;
        args[7] = "l=1";
        args[10] = "Pa=300";
        args.insert(args.begin(), {"--csv", b.csv});
        const ProgramRun run = runProgram(PELVARIN, args, folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> csv = splitLines(readFile(folder + "/" + b.csv));
        ASSERT_EQ(csv.size(), 1u + 14999u);
        EXPECT_EQ(csv[0], "x[m],h[m],wsp[m],zs[m],A[m2],v[m/s],hE[m]");
        const std::string report = readFile(folder + "/" + b.report + ".txt");
        for (int i = 0; i < 300; ++i) {
            SCOPED_TRACE(i);
            const std::vector<double> v = csvNumbers(csv[1 + i]);
            ASSERT_EQ(v.size(), 7u);
            EXPECT_EQ(v[0], i);
            const std::string row = "\r\nh" + fixed(i, 3, 0) + ": \t" + fixed(v[0], 7, 1) + " \t" +
                                    fixed(v[1], 5, 2) + " \t " + fixed(v[2], 5, 2) + " \t " + fixed(v[4], 5, 1);
            EXPECT_NE(report.find(row), std::string::npos) << row;
            EXPECT_NEAR(v[2], v[3] + v[1], 1e-12);                                // water level over the bed
            EXPECT_NEAR(v[3], 100.0 + i * 0.001, 1e-12);                          // the bed rises by Iso
            EXPECT_NEAR(v[6], v[2] + b.value * v[5] * v[5] / (2 * 9.81), 1e-12);  // energy level
            EXPECT_NEAR(v[5], 10.0 / v[4], 1e-15);
        }
    }
    // Never over an existing file.
    const std::string before = readFile(folder + "/march.csv");
    std::vector<std::string> args = exampleArgs("csv2");
    args.insert(args.begin(), {"--csv", "march.csv"});
    const ProgramRun again = runProgram(PELVARIN, args, folder);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("march.csv: file exists, not overwritten"), std::string::npos);
    EXPECT_EQ(readFile(folder + "/march.csv"), before);
}

}  // namespace

namespace {

// What the folder holds, by name.
std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PelvarinConsole, AFailedOutputLeavesNoFileBehind) {
    // The report (some 3 KB) and the picture (some 25 KB) fit under the
    // file-size limit, the 1 m march (some 1.2 MB) does not: it must not
    // stay as a partial file, whose last row could pass for a whole one.
    std::vector<std::string> args = exampleArgs("Bericht");
    args.insert(args.begin(), {"--csv", "march.csv", "--svg", "profile.svg"});
    const ProgramRun run = runProgram(PELVARIN, args, folder, 200 * 1024);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Info: Datei wurde erstellt\npelvarin: march.csv: could not be written completely, no file left "
                       "(" + std::string(std::strerror(EFBIG)) + ")\n");
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"Bericht.txt", "profile.svg"}));

    // Nothing stands in the way of the next run.
    args[1] = "march2.csv";
    args[3] = "profile2.svg";
    args.back() = "file=Bericht2";
    EXPECT_EQ(runProgram(PELVARIN, args, folder).exitCode, 0);
    EXPECT_EQ(splitLines(readFile(folder + "/march2.csv")).size(), 1u + 14999u);
}

TEST_F(PelvarinConsole, OutputsAreTestedBeforeAnythingIsComputedOrWritten) {
    std::ofstream(folder + "/march.csv") << "keep me";
    const struct {
        std::vector<std::string> options;
        const char* err;
    } cases[] = {
        {{"--csv", "march.csv"}, "pelvarin: march.csv: file exists, not overwritten\n"},
        {{"--svg", "no/such/folder/p.svg"},
         "pelvarin: no/such/folder/p.svg: cannot be created (No such file or directory)\n"},
        {{"--svg", "."}, "pelvarin: .: cannot be created\n"},
        {{"--svg", "fresh.svg", "--csv", "march.csv"}, "pelvarin: march.csv: file exists, not overwritten\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        std::vector<std::string> args = exampleArgs("Bericht");
        args.insert(args.begin(), c.options.begin(), c.options.end());
        const ProgramRun run = runProgram(PELVARIN, args, folder);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.err);
        // no report, no picture, no temporary file: the folder as it was
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"march.csv"});
    }
    EXPECT_EQ(readFile(folder + "/march.csv"), "keep me");

    // A command that stops at a check writes no output either.
    const ProgramRun stopped = runProgram(PELVARIN, {"--csv", "m.csv", "--svg", "p.svg", "bso=2"}, folder);
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(stopped.err, "Fehler!: Bitte Eingabe kst kontrollieren\n");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"march.csv"});

    // With another name the same command runs.
    std::vector<std::string> args = exampleArgs("Bericht");
    args.insert(args.begin(), {"--csv", "march1.csv"});
    const ProgramRun again = runProgram(PELVARIN, args, folder);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.err, "Info: Datei wurde erstellt\n");
}

// Outputs that would meet in one file, with each other or with the report
// (the file-name text cut to 49 bytes, then ".txt"), are a usage error
// before anything is computed or written.
TEST_F(PelvarinConsole, OutputsOfOneNameAreAUsageError) {
    ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0755), 0);
    const std::string long60(60, 'L');
    const struct {
        std::vector<std::string> options;
        std::string file;
        std::string reason;
    } cases[] = {
        {{"--csv", "out.csv", "--svg", "out.csv"}, "Bericht", "--csv and --svg name the same file: out.csv"},
        {{"--svg", "./out.csv", "--csv", "sub/../out.csv"}, "Bericht", "--csv and --svg name the same file: ./out.csv"},
        {{"--svg", "R.txt"}, "R", "--svg names the report file: R.txt"},
        {{"--csv", "sub/../R.txt", "--svg", "p.svg"}, "R", "--csv names the report file: sub/../R.txt"},
        {{"--csv", "sub/R.txt"}, "./sub/R", "--csv names the report file: sub/R.txt"},
        {{"--svg", long60.substr(0, 49) + ".txt"}, long60, "--svg names the report file: " + long60.substr(0, 49) + ".txt"},
        {{"--csv", ".txt"}, "", "--csv names the report file: .txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<std::string> args = exampleArgs(c.file);
        args.insert(args.begin(), c.options.begin(), c.options.end());
        if (c.file.empty()) args.pop_back();  // no file= at all
        const ProgramRun run = runProgram(PELVARIN, args, folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("pelvarin: " + c.reason + "\nusage: pelvarin", 0), 0u) << run.err;
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"sub"});
        EXPECT_TRUE(folderEntries(folder + "/sub").empty());
    }
    // Names alike but for case are two files here.
    std::vector<std::string> args = exampleArgs("R");
    args.insert(args.begin(), {"--csv", "r.txt", "--svg", "R.TXT"});
    EXPECT_EQ(runProgram(PELVARIN, args, folder).exitCode, 0);
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"R.TXT", "R.txt", "r.txt", "sub"}));
}

// An output name of up to 255 bytes, the longest a file system takes, is
// written: its temporary file needs no longer name.
TEST_F(PelvarinConsole, TheLongestLegalOutputNameIsWritten) {
    const std::string csv = std::string(251, 'c') + ".csv";
    const std::string svg = std::string(240, 's') + ".svg";
    std::vector<std::string> args = exampleArgs("Bericht");
    args.insert(args.begin(), {"--csv", csv, "--svg", svg});
    const ProgramRun run = runProgram(PELVARIN, args, folder);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "Info: Datei wurde erstellt\n");
    EXPECT_EQ(splitLines(readFile(folder + "/" + csv)).size(), 1u + 14999u);
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"Bericht.txt", csv, svg}));
}

// Whatever the inputs, no output that reads as a number holds inf or nan:
// a field that is not finite gets its message, and so does a run whose
// results would pass the range of a double (a discharge of 1e300, a kst of
// 1e-300, a control depth of 1e-200), with nothing written. Others complete
// with finite numbers in the report, the summary, the CSV and the picture.
TEST_F(PelvarinConsole, NoInfinityOrNanInAnyOutput) {
    const struct {
        std::vector<std::string> changes;  // to the worked channel
        const char* refusal;               // nullptr: completes
    } cases[] = {
        {{"Q=+INF"}, "Fehler!: Bitte Eingabe Q kontrollieren\n"},
        {{"Q=1e400"}, "Fehler!: Bitte Eingabe Q kontrollieren\n"},
        {{"wsp=+INF"}, "Meldung!: Eingabe wsp korrekt?\n"},
        {{"Q=1e300"}, "Fehler!: Bitte Eingabe Q kontrollieren\n"},
        {{"Q=1.7976931348623157e308", "kst=90"}, "Fehler!: Bitte Eingabe Q kontrollieren\n"},
        {{"kst=4.9e-324"}, "Fehler!: Bitte Eingabe kst kontrollieren\n"},
        {{"kst=1e-200", "Iso=0.05"}, "Fehler!: Bitte Eingabe kst kontrollieren\n"},
        {{"hu=1e-200"}, "Fehler!: Bitte Eingabe hu kontrollieren\n"},
        {{"hu=4.9e-324", "Iso=0.05"}, "Fehler!: Bitte Eingabe hu kontrollieren\n"},
        {{"bso=1e-300", "m=0", "n=0"}, "Fehler!: Bitte Eingabe bso kontrollieren\n"},
        {{"Q=1e10"}, nullptr},
        {{"Q=1e150", "hu=1000"}, nullptr},
        {{"kst=1e-5"}, nullptr},
        {{"hu=0.001"}, nullptr},
        {{"wsp=1e308"}, nullptr},
        {{"bso=0.0000001", "m=0", "n=0", "Q=1e-12", "hu=0.001", "wsp=1"}, nullptr},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changes[0]);
        const std::string name = "run" + std::to_string(i++);
        std::vector<std::string> args = exampleArgs(name);
        args.insert(args.end() - 1, c.changes.begin(), c.changes.end());
        args.insert(args.begin(), {"--summary", "--csv", name + ".csv", "--svg", name + ".svg"});
        const ProgramRun run = runProgram(PELVARIN, args, folder);
        if (c.refusal != nullptr) {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, c.refusal);
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(folderEntries(folder).empty());
            continue;
        }
        EXPECT_EQ(run.exitCode, 0) << run.err;
        for (const std::string& text : {run.out, readFile(folder + "/" + name + ".txt"),
                                        readFile(folder + "/" + name + ".csv"), readFile(folder + "/" + name + ".svg")}) {
            EXPECT_FALSE(text.empty());
            std::string lower = text;
            for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(lower.find("inf"), std::string::npos);
            EXPECT_EQ(lower.find("nan"), std::string::npos);
        }
        for (const char* extension : {".txt", ".csv", ".svg"}) std::remove((folder + "/" + name + extension).c_str());
    }
}

}  // namespace

namespace {

std::map<std::string, std::string> summaryOf(const std::string& out) {
    std::map<std::string, std::string> values;
    for (const std::string& line : splitLines(out)) values[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    return values;
}

// Supercritical profiles are marched downstream: the summary tells the
// direction, the length downstream and the jump, the CSV holds the march
// downstream (x negative), with the normal depth beyond a jump.
TEST_F(PelvarinConsole, SummaryAndCsvOfEveryDirection) {
    const struct {
        const char* name;
        std::vector<std::string> changes;  // to the worked channel
        const char* profile;
        const char* direction;
        const char* downstreamLength;  // or nullptr
        const char* jump;              // or nullptr
    } cases[] = {
        {"gate", {"hu=0.3", "wsp=100.3"}, "M3", "downstream", "7", "-7"},
        {"break", {"Iso=0.05", "hu=0.9", "wsp=100.9"}, "S2", "downstream", "22", nullptr},
        {"weir", {"Iso=0.05", "hu=3", "wsp=103"}, "S1", "upstream", nullptr, "29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = exampleArgs(c.name);
        args.insert(args.end(), c.changes.begin(), c.changes.end());
        const std::string csvName = std::string(c.name) + ".csv";
        args.insert(args.begin(), {"--summary", "--csv", csvName});
        const ProgramRun run = runProgram(PELVARIN, args, folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::map<std::string, std::string> summary = summaryOf(run.out);
        EXPECT_EQ(summary["profile"], c.profile);
        EXPECT_EQ(summary["direction"], c.direction);
        EXPECT_EQ(summary.count("downstream_length"), c.downstreamLength != nullptr ? 1u : 0u);
        if (c.downstreamLength != nullptr) {
            EXPECT_EQ(summary["downstream_length"], c.downstreamLength);
        }
        EXPECT_EQ(summary.count("jump"), c.jump != nullptr ? 1u : 0u);
        const double hn = std::atof(summary["hn"].c_str());
        const bool downstream = std::string(c.direction) == "downstream";
        const int last = std::atoi(summary[downstream ? "downstream_length" : "length"].c_str());
        if (c.jump != nullptr) {
            EXPECT_EQ(summary["jump"], c.jump);
            EXPECT_EQ(std::abs(std::atoi(c.jump)), last);
        }
        const std::vector<std::string> csv = splitLines(readFile(folder + "/" + csvName));
        ASSERT_EQ(csv.size(), 1u + 14999u);
        for (int j = 0; j < 14999; ++j) {
            const std::vector<double> v = csvNumbers(csv[1 + j]);
            ASSERT_EQ(v[0], downstream ? -j : j) << j;
            ASSERT_NEAR(v[3], 100.0 + v[0] * (std::string(c.name) == "gate" ? 0.001 : 0.05), 1e-9) << j;  // the bed
            if (c.jump != nullptr) {
                // uniform flow beyond the jump, the march's depths before it
                if (j > last) {
                    ASSERT_EQ(v[1], hn) << j;
                } else {
                    ASSERT_NE(v[1], hn) << j;
                }
            }
        }
    }
}

}  // namespace
