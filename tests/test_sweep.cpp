// Design sweeps through the console programs: every row of a sweep against
// the single command of the same value (its --summary, its messages), the
// edges of the range, the usage errors refused before anything is computed,
// the bytes whatever the number of threads, and the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/run_program.h"
#include "tests/temp_folder.h"

namespace {

const std::string PELVARIN = PELVARIN_PATH;
const std::string QUOSTEL = QUOSTEL_PATH;

// The columns of a sweep after the swept value, in the order of its header;
// each but the last is a line NAME=VALUE of --summary.
const std::vector<std::string> RESULT_COLUMNS = {"hn",     "hgr",      "hb",        "profile", "kind",    "length",
                                                 "direction", "downstream_length", "jump", "jump_h1", "jump_h2"};

// The fields a sweep does without, as it fills them, for the single command.
const std::vector<std::string> UNNEEDED = {"l=1", "Pa=1", "wsp=100"};

// The cells of one CSV line: a quoted cell may hold commas and doubled quotes.
std::vector<std::string> csvCells(const std::string& line) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

// The NAME=VALUE lines of a summary; the warning= lines in their order.
struct Summary {
    std::map<std::string, std::string> values;
    std::vector<std::string> warnings;
};

Summary parseSummary(const std::string& out) {
    Summary s;
    for (const std::string& line : splitLines(out)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = line.substr(0, equals), value = line.substr(equals + 1);
        if (name == "warning") {
            s.warnings.push_back(value);
        } else {
            s.values[name] = value;
        }
    }
    return s;
}

// The texts of the messages a console program showed ("CAPTION: TEXT"),
// in their order, but that of the report written, which a sweep has not.
std::string messageTexts(const std::string& err) {
    std::string joined;
    for (const std::string& line : splitLines(err)) {
        const std::size_t colon = line.find(": ");
        const std::string text = colon == std::string::npos ? line : line.substr(colon + 2);
        if (text == "Datei wurde erstellt") continue;
        if (!joined.empty()) joined += " | ";
        joined += text;
    }
    return joined;
}

std::string joinedBy(const std::vector<std::string>& texts, const char* separator) {
    std::string joined;
    for (const std::string& t : texts) joined += (joined.empty() ? "" : separator) + t;
    return joined;
}

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The worked channel, without Q, hu and the fields a sweep does without.
const std::vector<std::string> WORKED = {"bso=2", "m=1.5", "n=1.5", "kst=30", "Iso=0.001", "beta=1"};

// `fields` with the field `name` replaced (or added).
std::vector<std::string> withField(const std::vector<std::string>& fields, const std::string& name,
                                   const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& f : fields) {
        if (f.compare(0, name.size() + 1, name + "=") != 0) out.push_back(f);
    }
    out.push_back(name + "=" + text);
    return out;
}

class Sweep : public TempFolderTest {
protected:
    // Each row of the sweep against the command of its value: the same
    // cells as its --summary, the same messages; a value the checks refuse
    // with the command's message and empty cells. Answers the rows.
    std::vector<std::vector<std::string>> expectRowsOfTheCommands(const std::vector<std::string>& fields,
                                                                  const std::string& name, const std::string& range) {
        const ProgramRun sweep = runProgram(PELVARIN, plus(fields, {"--sweep", name + "=" + range}), folder);
        EXPECT_EQ(sweep.exitCode, 0);
        EXPECT_EQ(sweep.err, "");
        const std::vector<std::string> lines = splitLines(sweep.out);
        EXPECT_GE(lines.size(), 2u);
        if (lines.empty()) return {};
        EXPECT_EQ(lines[0], name + ",hn,hgr,hb,profile,kind,length,direction,downstream_length,jump,jump_h1,jump_h2,"
                                   "warnings");
        std::vector<std::vector<std::string>> rows;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            rows.push_back(csvCells(lines[i]));
            const std::vector<std::string>& row = rows.back();
            SCOPED_TRACE(name + "=" + row[0]);
            EXPECT_EQ(row.size(), 13u);
            if (row.size() != 13u) continue;
            expectRowOfTheCommand(fields, name, row);
        }
        return rows;
    }

    void expectRowOfTheCommand(const std::vector<std::string>& fields, const std::string& name,
                               const std::vector<std::string>& row) {
        std::string file = "row";
        file += std::to_string(++runs_);
        const ProgramRun single = runProgram(
            PELVARIN, plus(withField(plus(fields, UNNEEDED), name, row[0]), {"file=" + file, "--summary"}), folder);
        EXPECT_EQ(row[12], messageTexts(single.err));
        if (single.exitCode == 1) {
            EXPECT_EQ(single.out, "");
            EXPECT_NE(row[12], "");
            for (std::size_t c = 1; c <= RESULT_COLUMNS.size(); ++c) EXPECT_EQ(row[c], "") << RESULT_COLUMNS[c - 1];
            return;
        }
        ASSERT_EQ(single.exitCode, 0);
        const Summary summary = parseSummary(single.out);
        for (std::size_t c = 1; c <= RESULT_COLUMNS.size(); ++c) {
            const auto found = summary.values.find(RESULT_COLUMNS[c - 1]);
            EXPECT_EQ(row[c], found == summary.values.end() ? "" : found->second) << RESULT_COLUMNS[c - 1];
        }
        // The summary's warnings close the messages, after those of the checks.
        const std::string warnings = joinedBy(summary.warnings, " | ");
        EXPECT_EQ(row[12].substr(row[12].size() - std::min(row[12].size(), warnings.size())), warnings);
    }

    int runs_ = 0;
};

TEST_F(Sweep, RowsAreTheSummariesOfTheSingleCommands) {
    // hn 1.998 m and hb 1.048 m at Q 10 m3/s; on a slope of 0.02 hn 0.90 m
    // lies below hb: the steep cases.
    const std::vector<std::string> steep = withField(WORKED, "Iso", "0.02");
    const struct {
        const char* what;
        std::vector<std::string> fields;
        const char* name;
        const char* range;
    } cases[] = {
        {"discharges of the worked channel, M1", plus(WORKED, {"hu=3"}), "Q", "1:20:2.5"},
        {"control depths through M3, M2 and M1", plus(WORKED, {"Q=10"}), "hu", "0.2:3:0.35"},
        {"control depths across hb on a mild slope (M2 to M3)", plus(WORKED, {"Q=10"}), "hu", "1.044:1.052:0.001"},
        {"control depths on a steep slope: S3, S2, S1", plus(steep, {"Q=10"}), "hu", "0.4:1.6:0.15"},
        {"control depths across hb on a steep slope (S2 to S1)", plus(steep, {"Q=10"}), "hu", "1.045:1.051:0.001"},
        {"slopes across 0.05, where the checks warn", withField(plus(WORKED, {"Q=10"}), "hu", "3"), "Iso",
         "0.04:0.06:0.0025"},
        {"slopes from adverse to steep", plus(WORKED, {"Q=10", "hu=1.5"}), "Iso", "-0.001:0.006:0.001"},
        {"roughness refused below and at zero", plus(WORKED, {"Q=10", "hu=3"}), "kst", "-10:40:10"},
        {"roughness so small that the results pass the range of a double, and just above",
         plus(WORKED, {"Q=1", "hu=3"}), "kst", "1e-164:1e-161:2e-162"},
        {"a control depth at hn itself, and next to it", plus(WORKED, {"Q=10"}), "hu",
         "1.9980393052566787:1.9980393052566805:4.5e-16"},
        {"discharges refused below zero, and a tiny one", plus(WORKED, {"hu=3"}), "Q", "-1:1:0.5"},
        {"bed widths", plus(WORKED, {"Q=10", "hu=3"}), "bso", "-1:3:1"},
        {"bank slopes m", plus(WORKED, {"Q=10", "hu=1.5"}), "m", "-0.5:2:0.5"},
        {"bank slopes n", plus(WORKED, {"Q=10", "hu=0.6"}), "n", "0:3:1"},
        {"velocity head coefficients, without critical depth at 0", plus(WORKED, {"Q=10", "hu=0.6"}), "beta",
         "0:1.5:0.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectRowsOfTheCommands(c.fields, c.name, c.range);
    }
}

TEST_F(Sweep, ProfileTypesChangeWhereTheControlDepthCrossesTheCriticalDepth) {
    // Independent of the command: on a mild slope the control depth hu
    // below hb gives M3, above it M2; on a steep one below it S2, above it
    // S1. The row of each value says which side of its hb it lies on.
    const struct {
        const char* what;
        std::vector<std::string> fields;
        const char* below;
        const char* above;
    } cases[] = {
        {"mild", plus(WORKED, {"Q=10"}), "M3", "M2"},
        {"steep", plus(withField(WORKED, "Iso", "0.02"), {"Q=10"}), "S2", "S1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = runProgram(PELVARIN, plus(c.fields, {"--sweep", "hu=1.04:1.056:0.002"}), folder);
        ASSERT_EQ(run.exitCode, 0);
        const std::vector<std::string> lines = splitLines(run.out);
        ASSERT_EQ(lines.size(), 1u + 9u);
        int below = 0, above = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> row = csvCells(lines[i]);
            SCOPED_TRACE(lines[i]);
            const double hu = std::strtod(row[0].c_str(), nullptr), hb = std::strtod(row[3].c_str(), nullptr);
            EXPECT_EQ(row[4], hu < hb ? c.below : c.above);
            (hu < hb ? below : above) += 1;
        }
        EXPECT_GT(below, 0);
        EXPECT_GT(above, 0);
    }
}

TEST_F(Sweep, RefusedValuesKeepTheirMessageAndTheSweepGoesOn) {
    const ProgramRun run = runProgram(PELVARIN, plus(WORKED, {"hu=3", "--sweep", "Q=-1:2:1"}), folder);
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = splitLines(run.out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "-1,,,,,,,,,,,,Bitte Eingabe Q kontrollieren");
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::vector<std::string> row = csvCells(lines[i]);
        EXPECT_EQ(row[4], "M1") << lines[i];
        EXPECT_EQ(row[7], "upstream") << lines[i];
    }
}

TEST_F(Sweep, FromEqualToToIsOneRow) {
    const std::vector<std::vector<std::string>> rows = expectRowsOfTheCommands(plus(WORKED, {"hu=3"}), "Q",
                                                                               "7.5:7.5:1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "7.5");
}

TEST_F(Sweep, LastValueIsToOrTheLastStepBeforeIt) {
    const struct {
        const char* range;
        std::vector<std::string> values;
    } cases[] = {
        {"1:2:0.5", {"1", "1.5", "2"}},
        {"1:2.2:0.5", {"1", "1.5", "2"}},
        // 3 * 0.1 is 0.30000000000000004, not 0.3: the value the steps
        // reach, written so that the command reads the same double ...
        {"0:0.35:0.1", {"0", "0.1", "0.2", "0.30000000000000004"}},
        // ... but a last value on TO up to the rounding of the steps is TO.
        {"0:0.3:0.1", {"0", "0.1", "0.2", "0.3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        const ProgramRun run = runProgram(PELVARIN, plus(WORKED, {"hu=3", "--sweep", std::string("Q=") + c.range}),
                                          folder);
        EXPECT_EQ(run.exitCode, 0);
        const std::vector<std::string> lines = splitLines(run.out);
        ASSERT_EQ(lines.size(), 1 + c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(csvCells(lines[1 + i])[0], c.values[i]);
    }
}

TEST_F(Sweep, UsageErrorsStopBeforeAnythingIsComputed) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--sweep", "Q=3:1:1"}, "FROM <= TO"},
        {{"--sweep", "Q=1:3:0"}, "FROM:TO:STEP"},
        {{"--sweep", "Q=1:3:-1"}, "FROM:TO:STEP"},
        {{"--sweep", "Q=1:3"}, "FROM:TO:STEP"},
        {{"--sweep", "Q=1:3:1:1"}, "FROM:TO:STEP"},
        {{"--sweep", "Q=a:3:1"}, "FROM:TO:STEP"},
        {{"--sweep", "Q=1,5:3:1"}, "FROM:TO:STEP"},
        {{"--sweep", "Q=nan:3:1"}, "FROM:TO:STEP"},
        {{"--sweep", "Q=1:inf:1"}, "FROM:TO:STEP"},
        {{"--sweep", "Q=1:1e300:1"}, "100000"},
        // A step below the spacing of the doubles there does not advance.
        {{"--sweep", "Q=1e16:1.0000000000000004e16:0.5"}, "advances"},
        {{"--sweep", "Q=1:100001:1"}, "100000"},
        {{"--sweep", "Q=1:3:1", "--sweep", "Q=1:3:1"}, "twice"},
        {{"--sweep", "l=1:3:1"}, "Q hu kst Iso bso m n beta"},
        {{"--sweep", "wsp=100:101:1"}, "Q hu kst Iso bso m n beta"},
        {{"--sweep", "file=1:3:1"}, "Q hu kst Iso bso m n beta"},
        {{"--sweep", "hn=1:3:1"}, "Q hu kst Iso bso m n beta"},
        {{"--sweep", "q=1:3:1"}, "Q hu kst Iso bso m n beta"},
        {{"--sweep", "Q"}, "NAME=FROM:TO:STEP"},
        {{"--sweep"}, "needs a value"},
        {{"--sweep", "Q=1:3:1", "--threads", "0"}, "--threads"},
        {{"--sweep", "Q=1:3:1", "--threads", "257"}, "--threads"},
        {{"--sweep", "Q=1:3:1", "--threads", "two"}, "--threads"},
        {{"--sweep", "Q=1:3:1", "--summary"}, "--summary"},
        {{"--sweep", "Q=1:3:1", "--csv", "out.csv"}, "--csv"},
        {{"--sweep", "Q=1:3:1", "hu=2"}, "twice"},
        {{"--sweep", "Q=1:3:1", "x=2"}, "NAME=TEXT"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(joinedBy(c.args, " "));
        const std::string picture = "picture" + std::to_string(++index) + ".svg";
        const std::vector<std::string> args = plus(plus(WORKED, {"hu=3", "--svg", picture}), c.args);
        const ProgramRun run = runProgram(PELVARIN, args, folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("pelvarin: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: pelvarin"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(folder + "/" + picture));
    }
}

TEST_F(Sweep, HundredThousandRows) {
    // kst up to 0 is refused, quickly; the last five are computed. The
    // values climb by whole units, so each one's text is exact.
    const ProgramRun run = runProgram(PELVARIN, plus(WORKED, {"Q=10", "hu=3", "--sweep", "kst=-99994:5:1"}), folder);
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> lines = splitLines(run.out);
    ASSERT_EQ(lines.size(), 1u + 100000u);
    long expected = -99994;
    int computed = 0;
    for (std::size_t i = 1; i < lines.size(); ++i, ++expected) {
        const std::string& line = lines[i];
        const std::string value = std::to_string(expected);
        if (line.compare(0, value.size() + 1, value + ",") != 0) {
            ADD_FAILURE() << "row " << i << ": " << line;
            break;
        }
        if (expected <= 0) {
            if (line != value + ",,,,,,,,,,,,Bitte Eingabe kst kontrollieren") {
                ADD_FAILURE() << line;
                break;
            }
        } else {
            ++computed;
            expectRowOfTheCommand(plus(WORKED, {"Q=10", "hu=3"}), "kst", csvCells(line));
        }
    }
    EXPECT_EQ(computed, 5);

    const ProgramRun tooMany = runProgram(PELVARIN, plus(WORKED, {"Q=10", "hu=3", "--sweep", "kst=-99995:5:1"}), folder);
    EXPECT_EQ(tooMany.exitCode, 2);
    EXPECT_EQ(tooMany.out, "");
}

TEST_F(Sweep, SameBytesWhateverTheNumberOfThreads) {
    // More values than are computed in one block (256), every profile type
    // of a mild slope, values refused among them; and the picture.
    const struct {
        std::vector<std::string> fields;
        const char* sweep;
    } cases[] = {
        {plus(WORKED, {"Q=10"}), "hu=-0.3:3.2:0.0125"},
        {plus(withField(WORKED, "Iso", "0.02"), {"hu=1.2"}), "Q=-2:10:0.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sweep);
        std::string out, svg;
        for (const char* threads : {"1", "2", "4"}) {
            SCOPED_TRACE(threads);
            const std::string picture = std::string(c.sweep, 1) + threads + ".svg";
            const ProgramRun run = runProgram(
                PELVARIN, plus(c.fields, {"--sweep", c.sweep, "--threads", threads, "--svg", picture}), folder);
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_GT(splitLines(run.out).size(), 40u);
            if (out.empty()) {
                out = run.out;
                svg = readFile(folder + "/" + picture);
                EXPECT_NE(svg, "");
            } else {
                EXPECT_TRUE(run.out == out);
                EXPECT_TRUE(readFile(folder + "/" + picture) == svg);
            }
        }
    }
}

// A chain of a steep reach, a mild one, a weir and another mild reach: a
// jump on the steep reach moving up as the discharge grows, another at the
// foot of the weir.
std::string chainFile(const std::string& Q) {
    return "flow Q=" + Q +
           " beta=1\n"
           "upstream critical\n"
           "reach L=300 bso=2 m=1.5 n=1.5 kst=30 Iso=0.02\n"
           "reach L=800 bso=2 m=1.5 n=1.5 kst=30 Iso=0.001\n"
           "weir p=1 b=3 mu=0.6\n"
           "reach L=500 bso=2 m=1.5 n=1.5 kst=30 Iso=0.001\n"
           "downstream normal\n";
}

void writeFile(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

class ChainSweep : public TempFolderTest {};

TEST_F(ChainSweep, RowsAreTheSummariesOfTheChainCommand) {
    writeFile(folder + "/chain.txt", chainFile("10"));
    const ProgramRun sweep = runProgram(PELVARIN, {"--chain", "chain.txt", "--sweep", "Q=0:40:2.5"}, folder);
    ASSERT_EQ(sweep.exitCode, 0);
    EXPECT_EQ(sweep.err, "");
    const std::vector<std::string> lines = splitLines(sweep.out);
    ASSERT_EQ(lines.size(), 1u + 17u);
    const std::vector<std::string> header = csvCells(lines[0]);
    ASSERT_GE(header.size(), 3u);
    EXPECT_EQ(header[0], "Q");
    EXPECT_EQ(header[1], "jumps");
    EXPECT_EQ(header.back(), "warnings");
    int mostJumps = 0, solved = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = csvCells(lines[i]);
        SCOPED_TRACE(lines[i]);
        ASSERT_EQ(row.size(), header.size());
        std::string file = std::to_string(i);
        file += ".txt";
        writeFile(folder + "/" + file, chainFile(row[0]));
        const ProgramRun single = runProgram(PELVARIN, {"--chain", file}, folder);
        if (single.exitCode != 0) {
            EXPECT_EQ(single.out, "");
            EXPECT_NE(row.back(), "");
            EXPECT_NE(single.err.find(row.back()), std::string::npos) << single.err;
            for (std::size_t c = 1; c + 1 < row.size(); ++c) EXPECT_EQ(row[c], "") << header[c];
            continue;
        }
        ++solved;
        const Summary summary = parseSummary(single.out);
        int jumps = 0;
        while (summary.values.count("jump." + std::to_string(jumps + 1) + ".reach") != 0) ++jumps;
        EXPECT_EQ(row[1], std::to_string(jumps));
        mostJumps = jumps > mostJumps ? jumps : mostJumps;
        // Every column named as a summary line holds its value; a jump
        // beyond this discharge's count has empty cells.
        for (std::size_t c = 2; c + 1 < row.size(); ++c) {
            const auto found = summary.values.find(header[c]);
            EXPECT_EQ(row[c], found == summary.values.end() ? "" : found->second) << header[c];
        }
        EXPECT_EQ(row.back(), joinedBy(summary.warnings, " | "));
    }
    EXPECT_EQ(solved, 16);
    // Columns for as many jumps as the most any discharge has.
    EXPECT_EQ(mostJumps, 2);
    EXPECT_EQ(header.size(), 2u + 4u * 2u + 2u * 2u + 1u);
}

TEST_F(ChainSweep, SameBytesWhateverTheNumberOfThreads) {
    writeFile(folder + "/chain.txt", chainFile("10"));
    std::string out, svg;
    for (const char* threads : {"1", "2", "4"}) {
        SCOPED_TRACE(threads);
        const std::string picture = std::string("threads") + threads + ".svg";
        const ProgramRun run = runProgram(
            PELVARIN, {"--chain", "chain.txt", "--sweep", "Q=0:60:0.2", "--threads", threads, "--svg", picture},
            folder);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(splitLines(run.out).size(), 1u + 301u);
        if (out.empty()) {
            out = run.out;
            svg = readFile(folder + "/" + picture);
            EXPECT_NE(svg, "");
        } else {
            EXPECT_TRUE(run.out == out);
            EXPECT_TRUE(readFile(folder + "/" + picture) == svg);
        }
    }
}

TEST_F(ChainSweep, UsageErrorsStopBeforeAnythingIsComputed) {
    writeFile(folder + "/chain.txt", chainFile("10"));
    const std::vector<std::string> cases[] = {
        {"--sweep", "Q=3:1:1"},   {"--sweep", "Q=1:3:0"},          {"--sweep", "hu=1:3:1"},
        {"--sweep", "Q=1:3"},     {"--sweep", "Q=1:100001:1"},     {"--sweep", "Q=1:3:1", "--summary"},
        {"--sweep", "Q=1:3:1", "--threads", "0"},                  {"--threads", "2"},
    };
    for (const std::vector<std::string>& c : cases) {
        SCOPED_TRACE(joinedBy(c, " "));
        const ProgramRun run = runProgram(PELVARIN, plus({"--chain", "chain.txt", "--svg", "picture.svg"}, c), folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
        EXPECT_FALSE(std::filesystem::exists(folder + "/picture.svg"));
    }
}

// The elements of one class in a picture: for each, the text of its tag
// (from "<" to ">"), in their order.
std::vector<std::string> elementsOfClass(const std::string& svg, const std::string& name) {
    std::vector<std::string> found;
    const std::string key = "class=\"" + name + "\"";
    for (std::size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at + 1)) {
        const std::size_t open = svg.rfind('<', at), close = svg.find('>', at);
        found.push_back(svg.substr(open, close - open + 1));
    }
    return found;
}

// The points of a polyline's tag.
std::size_t pointCount(const std::string& tag) {
    const std::size_t start = tag.find("points=\"");
    if (start == std::string::npos) return 0;
    const std::string points = tag.substr(start + 8, tag.find('"', start + 8) - start - 8);
    return static_cast<std::size_t>(std::count(points.begin(), points.end(), ',')) ;
}

class SweepPicture : public TempFolderTest {};

TEST_F(SweepPicture, LengthsAndJumpsWithGapsWhereAValueHasNone) {
    // Refused values below hu 0, M3, M2 and M1 above, and on a steep slope
    // S3, S2 and S1 with jumps: each line runs through the values that have
    // it and breaks where one has none or the profile type changes.
    const struct {
        std::vector<std::string> fields;
        const char* sweep;
        const char* axis;
    } cases[] = {
        {plus(WORKED, {"Q=10"}), "hu=-0.2:3.2:0.05", "hu: Wassertiefe am Kontrollprofil [m]"},
        {plus(withField(WORKED, "Iso", "0.02"), {"Q=10"}), "hu=0.3:1.8:0.05", "hu: Wassertiefe am Kontrollprofil [m]"},
        {plus(WORKED, {"hu=3"}), "Q=-2:20:1", "Q: Wassermenge [m3/s]"},
        {plus(WORKED, {"hu=3", "Q=10"}), "kst=-5:40:5", "kst: Geschwindigkeitsbeiwert [m^(1/3)/s]"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sweep);
        const std::string picture = "sweep" + std::to_string(++index) + ".svg";
        const ProgramRun run = runProgram(PELVARIN, plus(c.fields, {"--sweep", c.sweep, "--svg", picture}), folder);
        ASSERT_EQ(run.exitCode, 0);
        const std::string svg = readFile(folder + "/" + picture);
        const std::vector<std::string> lines = splitLines(run.out);
        // Runs of values with a length (and with a jump) of one profile type.
        struct Run {
            std::size_t values = 0;
            std::string profile;
        };
        std::vector<Run> lengthRuns, jumpRuns;
        std::vector<std::string> profiles;
        std::size_t refused = 0;
        std::string lastLength = "-", lastJump = "-";
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> row = csvCells(lines[i]);
            const std::string profile = row[1].empty() ? "" : row[4];
            refused += row[1].empty() ? 1 : 0;
            if (!profile.empty() && (profiles.empty() || profiles.back() != profile)) profiles.push_back(profile);
            const bool hasLength = !row[1].empty() && (row[7] == "downstream" || row[5] != "Kein");
            const bool hasJump = !row[9].empty();
            for (auto [has, runs, last] : {std::tuple(hasLength, &lengthRuns, &lastLength),
                                           std::tuple(hasJump, &jumpRuns, &lastJump)}) {
                if (has && *last != profile) runs->push_back({0, profile});
                if (has) runs->back().values += 1;
                *last = has ? profile : "-";
            }
        }
        for (auto [name, runs] : {std::pair("length", &lengthRuns), std::pair("jump", &jumpRuns)}) {
            SCOPED_TRACE(name);
            std::vector<std::size_t> drawn;
            std::size_t marks = 0;
            for (const std::string& tag : elementsOfClass(svg, name)) {
                if (tag.rfind("<polyline", 0) == 0) drawn.push_back(pointCount(tag));
                if (tag.rfind("<circle", 0) == 0) ++marks;
            }
            std::vector<std::size_t> expected;
            std::size_t alone = 0;
            for (const Run& r : *runs) {
                if (r.values > 1) expected.push_back(r.values);
                alone += r.values == 1 ? 1 : 0;
            }
            EXPECT_EQ(drawn, expected);
            if (lines.size() - 1 > 60) {
                EXPECT_EQ(marks, alone);
            }
        }
        // Every profile type named above its stretch, in order; the refused
        // values shaded; both axes named with their units.
        std::vector<std::string> named;
        for (const std::string& tag : elementsOfClass(svg, "profile")) {
            const std::size_t start = svg.find(tag) + tag.size();
            named.push_back(svg.substr(start, svg.find('<', start) - start));
        }
        EXPECT_EQ(named, profiles);
        EXPECT_EQ(elementsOfClass(svg, "refused").empty(), refused == 0);
        EXPECT_NE(svg.find(std::string(">") + c.axis + "</text>"), std::string::npos);
        EXPECT_NE(svg.find(">Entfernung vom Kontrollprofil [m]</text>"), std::string::npos);
    }
}

TEST_F(SweepPicture, ChainJumpsOverTheReachBands) {
    writeFile(folder + "/chain.txt", chainFile("10"));
    const ProgramRun run =
        runProgram(PELVARIN, {"--chain", "chain.txt", "--sweep", "Q=0:40:2.5", "--svg", "chain.svg"}, folder);
    ASSERT_EQ(run.exitCode, 0);
    const std::string svg = readFile(folder + "/chain.svg");
    long jumps = 0;
    const std::vector<std::string> lines = splitLines(run.out);
    for (std::size_t i = 1; i < lines.size(); ++i) jumps += std::atol(csvCells(lines[i])[1].c_str());
    EXPECT_EQ(static_cast<long>(elementsOfClass(svg, "jump").size()), jumps);
    EXPECT_EQ(elementsOfClass(svg, "reach").size(), 3u + 3u);  // a band and a name each
    EXPECT_EQ(elementsOfClass(svg, "junction").size(), 2u);
    EXPECT_FALSE(elementsOfClass(svg, "refused").empty());  // Q = 0
    EXPECT_NE(svg.find(">Q: Wassermenge [m3/s]</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Station ab oberem Ende [m]</text>"), std::string::npos);
}

TEST_F(SweepPicture, QuostelRatingCurve) {
    const std::vector<std::string> channel = {"bso=2", "m=1.5", "n=1.5", "Iso=1e-3", "kst=30"};
    // By discharge, the last ones beyond any depth up to 1000 m; by depth.
    const char* tables[] = {"Q=2e7:1.2e8:1e7", "Q=1:20:0.5", "h=0.5:3:0.25"};
    int index = 0;
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        const std::string picture = "rating" + std::to_string(++index) + ".svg";
        const ProgramRun run = runProgram(QUOSTEL, plus(channel, {"--table", table, "--svg", picture}), folder);
        ASSERT_EQ(run.exitCode, 0);
        // The same table as without the picture.
        EXPECT_EQ(run.out, runProgram(QUOSTEL, plus(channel, {"--table", table}), folder).out);
        const bool byDischarge = table[0] == 'Q';
        std::size_t found = 0, missing = 0;
        const std::vector<std::string> lines = splitLines(run.out);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const bool has = !csvCells(lines[i])[byDischarge ? 1 : 0].empty();
            (has ? found : missing) += 1;
        }
        const std::string svg = readFile(folder + "/" + picture);
        std::size_t points = 0;
        for (const std::string& tag : elementsOfClass(svg, "depth")) {
            points += tag.rfind("<polyline", 0) == 0 ? pointCount(tag) : 0;
        }
        EXPECT_EQ(points, found);
        EXPECT_EQ(elementsOfClass(svg, "missing").size(), missing);
        EXPECT_NE(svg.find(">Q: Abfluss [m3/s]</text>"), std::string::npos);
        EXPECT_NE(svg.find(">Wassertiefe [m]</text>"), std::string::npos);
    }
    // An existing file is never touched; --svg without --table is a usage error.
    const ProgramRun again = runProgram(QUOSTEL, plus(channel, {"--table", "h=1:2:1", "--svg", "rating1.svg"}), folder);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.out, "");
    const ProgramRun usage = runProgram(QUOSTEL, plus(channel, {"h=1", "--svg", "alone.svg"}), folder);
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(folder + "/alone.svg"));
    // A table stopped at a check leaves no picture.
    const ProgramRun refused = runProgram(QUOSTEL, {"bso=2", "--table", "h=1:2:1", "--svg", "refused.svg"}, folder);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(folder + "/refused.svg"));
}

}  // namespace
