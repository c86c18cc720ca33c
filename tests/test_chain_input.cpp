// Bad input to the chain: every malformed line named with its number and
// reason by the reader and by `pelvarin --chain`, which then writes
// nothing; files that cannot be read; usage errors; chains without a
// solution; and random mutations of valid chains, which must never crash,
// hang or print a NaN.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backwater/chain_file.h"
#include "backwater/chain_outputs.h"
#include "tests/run_program.h"
#include "tests/temp_folder.h"
#include "tests/xorshift.h"

namespace {

const std::string PELVARIN = PELVARIN_PATH;

const std::string HEAD = "flow Q=20\nupstream critical\n";
const std::string REACH = "reach L=500 bso=4 m=2 n=2 kst=35 Iso=0.0006\n";
const std::string STEEP = "reach L=300 bso=4 m=2 n=2 kst=35 Iso=0.02\n";
const std::string TAIL = "downstream critical\n";
const std::string VALID = HEAD + REACH + STEEP + "drop dz=0.5\n" + REACH + TAIL;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A malformed text, the line the reader must name and a word its reason
// must hold (the item or field at fault, or what is wrong).
struct Malformed {
    const char* name;
    std::string text;
    long line;
    const char* word;
};

std::vector<Malformed> malformedTexts() {
    const std::string longLine(100000, 'x');
    std::string binary = HEAD;
    for (int i = 0; i < 64; ++i) binary += static_cast<char>((i * 37 + 1) & 0xff);
    return {
        {"unknown word", HEAD + "river L=1\n" + REACH + TAIL, 3, "river"},
        {"missing field", HEAD + "reach L=500 bso=4 m=2 n=2 kst=35\n" + TAIL, 3, "Iso"},
        {"repeated field", "flow Q=20 Q=30\n" + REACH + TAIL, 1, "Q"},
        {"unknown field", "flow Q=20 q=3\n" + REACH + TAIL, 1, "q"},
        {"field without a value", "flow Q=\n" + REACH + TAIL, 1, "Q"},
        {"field without '='", "flow Q 20\n" + REACH + TAIL, 1, "Q"},
        {"text in a number", HEAD + "reach L=500 bso=4 m=2 n=2 kst=3S Iso=0.0006\n" + TAIL, 3, "kst"},
        {"a comma for the point", HEAD + "reach L=500 bso=4,5 m=2 n=2 kst=35 Iso=0.0006\n" + TAIL, 3, "bso"},
        {"not a number", "flow Q=nan\n" + REACH + TAIL, 1, "Q"},
        {"infinite", "flow Q=inf\n" + REACH + TAIL, 1, "Q"},
        {"beyond the doubles", "flow Q=1e999\n" + REACH + TAIL, 1, "Q"},
        {"Q zero", "flow Q=0\n" + REACH + TAIL, 1, "Q"},
        {"beta out of range", "flow Q=20 beta=0\n" + REACH + TAIL, 1, "beta"},
        {"L zero", HEAD + "reach L=0 bso=4 m=2 n=2 kst=35 Iso=0.0006\n" + TAIL, 3, "L"},
        {"bso negative", HEAD + "reach L=5 bso=-4 m=2 n=2 kst=35 Iso=0.0006\n" + TAIL, 3, "bso"},
        {"kst zero", HEAD + "reach L=5 bso=4 m=2 n=2 kst=0 Iso=0.0006\n" + TAIL, 3, "kst"},
        {"Iso too steep", HEAD + "reach L=5 bso=4 m=2 n=2 kst=35 Iso=0.5\n" + TAIL, 3, "Iso"},
        {"bank slope too flat", HEAD + "reach L=5 bso=4 m=200 n=2 kst=35 Iso=0.001\n" + TAIL, 3, "m"},
        {"no section", HEAD + "reach L=5 bso=0 m=0 n=0 kst=35 Iso=0.001\n" + TAIL, 3, "bso"},
        {"negative drop", HEAD + REACH + "drop dz=-1\n" + REACH + TAIL, 4, "dz"},
        {"weir mu above 1", HEAD + REACH + "weir p=1 b=4 mu=1.5\n" + REACH + TAIL, 4, "mu"},
        {"gate cc above 1", "flow Q=20\nupstream gate a=0.3 cc=1.2\n" + REACH + TAIL, 2, "cc"},
        {"weir first", HEAD + "weir p=1 b=4 mu=0.6\n" + REACH + TAIL, 3, "Bauwerk"},
        {"drop first", "flow Q=20\ndrop dz=1\n" + REACH + TAIL, 2, "Bauwerk"},
        {"drop last", HEAD + REACH + "drop dz=1\n" + TAIL, 4, "Bauwerk"},
        {"weir last, comment after", HEAD + REACH + "weir p=1 b=4 mu=0.6\n# end\n" + TAIL, 4, "Bauwerk"},
        {"two junctions", HEAD + REACH + "drop dz=1\ndrop dz=1\n" + REACH + TAIL, 5, "Bauwerk"},
        {"two upstream ends", HEAD + "upstream none\n" + REACH + TAIL, 3, "upstream"},
        {"two downstream ends", HEAD + REACH + TAIL + "downstream depth h=2\n", 5, "downstream"},
        {"two flows", HEAD + "flow Q=3\n" + REACH + TAIL, 3, "flow"},
        {"unknown upstream", "flow Q=20\nupstream pool\n" + REACH + TAIL, 2, "pool"},
        {"upstream without kind", "flow Q=20\nupstream\n" + REACH + TAIL, 2, "upstream"},
        {"word after a kind", "flow Q=20\nupstream critical now\n" + REACH + TAIL, 2, "now"},
        {"downstream normal on a horizontal reach", HEAD + "reach L=50 bso=4 m=2 n=2 kst=35 Iso=0\ndownstream normal\n", 4, "normal"},
        {"downstream normal on an adverse reach", HEAD + "reach L=50 bso=4 m=2 n=2 kst=35 Iso=-0.001\ndownstream normal\n", 4, "normal"},
        {"no flow", "upstream critical\n" + REACH + TAIL, 3, "flow"},
        {"no downstream end", HEAD + REACH, 3, "downstream"},
        {"no reach", HEAD + TAIL, 3, "reach"},
        {"empty file", "", 1, "leer"},
        {"comments only", "# nothing\n\n   \n", 3, "reach"},
        {"101 reaches", HEAD + repeat("reach L=1 bso=4 m=2 n=2 kst=35 Iso=0.001\n", 101) + TAIL, 103, "100"},
        {"longer than 100 km", HEAD + repeat("reach L=40000 bso=4 m=2 n=2 kst=35 Iso=0.001\n", 3) + TAIL, 5, "100"},
        {"a line of 100,000 characters", HEAD + "# " + longLine + "\n" + REACH + TAIL, 3, "laenger"},
        {"binary", binary, 3, "Zeichen"},
        {"a NUL byte", HEAD + std::string("reach L=5\0 bso=4", 16) + "\n" + TAIL, 3, "Zeichen"},
    };
}

TEST(ChainReader, NamesTheLineAndTheReasonOfEveryMalformedText) {
    auto in = std::make_unique<ChainInput>();
    for (const Malformed& m : malformedTexts()) {
        SCOPED_TRACE(m.name);
        ChainFileError error{};
        const ChainFileOutcome outcome = readChainText(m.text.data(), static_cast<long>(m.text.size()), *in, error);
        ASSERT_EQ(outcome, ChainFileOutcome::Malformed);
        EXPECT_EQ(error.line, m.line) << error.reason;
        EXPECT_NE(std::string(error.reason).find(m.word), std::string::npos) << error.reason;
    }
    // The valid text these are made from reads.
    ChainFileError error{};
    EXPECT_EQ(readChainText(VALID.data(), static_cast<long>(VALID.size()), *in, error), ChainFileOutcome::Read);
    EXPECT_EQ(in->reachCount, 3);
}

// What the reader accepts around the rules: comments, blank lines, tabs,
// CR LF line ends, no line end at the end, defaults.
TEST(ChainReader, ReadsCommentsBlankLinesLineEndsAndDefaults) {
    auto in = std::make_unique<ChainInput>();
    const std::string text =
        "# a chain\r\n\r\nflow\tQ=20   # beta defaults to 1\r\n  reach L=500 bso=4 m=2 n=2 kst=35 Iso=0.0006\r\n"
        "weir p=1 b=4 mu=0.6\nreach L=100 bso=4 m=2 n=2 kst=35 Iso=0\nupstream gate a=0.3\ndownstream depth h=2";
    ChainFileError error{};
    ASSERT_EQ(readChainText(text.data(), static_cast<long>(text.size()), *in, error), ChainFileOutcome::Read)
        << error.line << ": " << error.reason;
    EXPECT_EQ(in->Q, 20.0);
    EXPECT_EQ(in->beta, 1.0);
    ASSERT_EQ(in->reachCount, 2);
    EXPECT_EQ(in->reach[1].Iso, 0.0);
    EXPECT_EQ(in->junction[0].element, JunctionElement::Weir);
    EXPECT_EQ(in->junction[0].dz, 0.0);
    EXPECT_EQ(in->upstream.kind, UpstreamKind::Gate);
    EXPECT_EQ(in->upstream.cc, 0.61);
    EXPECT_EQ(in->downstream.kind, DownstreamKind::Depth);
    EXPECT_EQ(in->downstream.h, 2.0);
    // Each kind of end by its word.
    const struct {
        const char* line;
        UpstreamKind kind;
    } upstreams[] = {{"upstream critical", UpstreamKind::Critical}, {"upstream normal", UpstreamKind::Normal},
                     {"upstream none", UpstreamKind::None},         {"upstream depth h=0.2", UpstreamKind::Depth},
                     {"upstream gate a=0.3", UpstreamKind::Gate},   {"upstream level H=2", UpstreamKind::Level}};
    for (const auto& u : upstreams) {
        SCOPED_TRACE(u.line);
        const std::string t = "flow Q=20\n" + std::string(u.line) + "\n" + REACH + TAIL;
        ASSERT_EQ(readChainText(t.data(), static_cast<long>(t.size()), *in, error), ChainFileOutcome::Read);
        EXPECT_EQ(in->upstream.kind, u.kind);
    }
    const struct {
        const char* line;
        DownstreamKind kind;
    } downstreams[] = {{"downstream normal", DownstreamKind::Normal},
                       {"downstream critical", DownstreamKind::Critical},
                       {"downstream depth h=2", DownstreamKind::Depth},
                       {"downstream weir p=1 b=3 mu=0.6", DownstreamKind::Weir}};
    for (const auto& d : downstreams) {
        SCOPED_TRACE(d.line);
        const std::string t = "flow Q=20\n" + REACH + d.line + "\n";
        ASSERT_EQ(readChainText(t.data(), static_cast<long>(t.size()), *in, error), ChainFileOutcome::Read);
        EXPECT_EQ(in->downstream.kind, d.kind);
    }
    // Without an upstream line the entrance is free, from a pool.
    const std::string bare = "flow Q=20\n" + REACH + TAIL;
    ASSERT_EQ(readChainText(bare.data(), static_cast<long>(bare.size()), *in, error), ChainFileOutcome::Read);
    EXPECT_EQ(in->upstream.kind, UpstreamKind::Critical);
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Whether a value of the summary (NAME=VALUE) or of the CSV (comma
// separated) is a NaN or an infinity, in any spelling printf has for them.
bool holdsNanOrInf(const std::string& text) {
    std::string value;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\n';
        if (c == '=' || c == ',' || c == '\n') {
            std::string lower;
            for (char v : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(v)));
            if (!lower.empty() && (lower[0] == '-' || lower[0] == '+')) lower.erase(0, 1);
            if (lower == "inf" || lower == "infinity" || lower.rfind("nan", 0) == 0) return true;
            value.clear();
        } else {
            value += c;
        }
    }
    return false;
}

class ChainConsole : public TempFolderTest {};

// Through the program: exit 2, "Fehler!: FILE: Zeile N: REASON" and nothing
// written, neither on standard output nor into the folder.
TEST_F(ChainConsole, MalformedFilesStopWithTheirLineAndWriteNothing) {
    std::vector<Malformed> cases = malformedTexts();
    // A 10 MB file: reaches of one metre after 10 MB of comments; the 101st
    // reach breaks the rules.
    const std::string comments = repeat("# " + std::string(98, '-') + "\n", 100000);
    cases.push_back({"a 10 MB file", HEAD + comments + repeat("reach L=1 bso=4 m=2 n=2 kst=35 Iso=0.001\n", 101) + TAIL,
                     100000 + 103, "100"});
    cases.push_back({"10 MB of binary", std::string(10 << 20, '\x01'), 1, "laenger"});
    for (const Malformed& m : cases) {
        SCOPED_TRACE(m.name);
        writeText(folder + "/chain.txt", m.text);
        const ProgramRun run = runProgram(PELVARIN, {"--chain", "chain.txt", "--summary", "--csv", "o.csv", "--svg", "o.svg"},
                                          folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        const std::string prefix = "Fehler!: chain.txt: Zeile " + std::to_string(m.line) + ": ";
        EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << run.err.substr(0, 200);
        EXPECT_NE(run.err.find(m.word), std::string::npos) << run.err.substr(0, 200);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"chain.txt"});
        std::filesystem::remove(folder + "/o.csv");
        std::filesystem::remove(folder + "/o.svg");
    }
}

TEST_F(ChainConsole, FilesThatCannotBeReadStopWithTheirReason) {
    ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0755), 0);
    const ProgramRun isFolder = runProgram(PELVARIN, {"--chain", "sub", "--csv", "o.csv"}, folder);
    EXPECT_EQ(isFolder.exitCode, 1);
    EXPECT_EQ(isFolder.out, "");
    EXPECT_EQ(isFolder.err, "Fehler: sub: ist ein Ordner\n");

    const ProgramRun missing = runProgram(PELVARIN, {"--chain", "none.txt", "--csv", "o.csv"}, folder);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err.rfind("Fehler: none.txt: Datei nicht lesbar (", 0), 0u) << missing.err;
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"sub"});

    // A file that opens but cannot be read, for root too: the memory of a
    // process, unmapped at its first bytes (EIO).
    const ProgramRun unreadable = runProgram(PELVARIN, {"--chain", "/proc/self/mem", "--csv", "o.csv"}, folder);
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_EQ(unreadable.out, "");
    EXPECT_EQ(unreadable.err.rfind("Fehler: /proc/self/mem: Datei nicht lesbar (", 0), 0u) << unreadable.err;

    // And one whose permissions forbid reading, where they bind (not for root).
    writeText(folder + "/locked.txt", VALID);
    ASSERT_EQ(chmod((folder + "/locked.txt").c_str(), 0), 0);
    if (access((folder + "/locked.txt").c_str(), R_OK) != 0) {
        const ProgramRun locked = runProgram(PELVARIN, {"--chain", "locked.txt", "--csv", "o.csv"}, folder);
        EXPECT_EQ(locked.exitCode, 1);
        EXPECT_EQ(locked.out, "");
        EXPECT_EQ(locked.err.rfind("Fehler: locked.txt: Datei nicht lesbar (", 0), 0u) << locked.err;
    }
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"locked.txt", "sub"}));
}

TEST_F(ChainConsole, UsageErrors) {
    writeText(folder + "/chain.txt", VALID);
    const std::vector<std::vector<std::string>> cases = {
        {"--chain", "chain.txt", "--csv", "x", "--svg", "x"},
        {"--chain", "chain.txt", "--csv", "x", "--svg", "./x"},
        {"--chain", "chain.txt", "--verbose"},
        {"--chain", "chain.txt", "Q=3"},
        {"--chain"},
        {"--chain", "chain.txt", "--csv"},
        {"--chain", "chain.txt", "--csv", ""},
        {"--chain", "chain.txt", "--summary", "--summary"},
        {"--chain", "chain.txt", "--chain", "chain.txt"},
        {"--chain", "chain.txt", "--csv", "a", "--csv", "b"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        SCOPED_TRACE(joined);
        const ProgramRun run = runProgram(PELVARIN, args, folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: pelvarin --chain FILE"), std::string::npos) << run.err;
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"chain.txt"});
    }
}

// An output that cannot be written stops the command before it computes:
// exit 1, the reason, nothing printed or left behind.
TEST_F(ChainConsole, AnOutputThatCannotBeWrittenStops) {
    writeText(folder + "/chain.txt", VALID);
    writeText(folder + "/taken.csv", "mine");
    for (const char* name : {"no/such/folder/o.csv", "taken.csv"}) {
        SCOPED_TRACE(name);
        const ProgramRun run = runProgram(PELVARIN, {"--chain", "chain.txt", "--summary", "--csv", name, "--svg", "o.svg"},
                                          folder);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(std::string("pelvarin: ") + name + ": ", 0), 0u) << run.err;
        EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"chain.txt", "taken.csv"}));
        EXPECT_EQ(readFile(folder + "/taken.csv"), "mine");
    }
}

// Chains the rules give no flow for: exit 1 with the reason, nothing written.
TEST_F(ChainConsole, ChainsWithoutASolutionSayWhy) {
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        // No inflow onto a steep reach, whose only subcritical flow is at
        // its free end: no flow at its start.
        {"steep reach without inflow", "flow Q=20\nupstream none\n" + STEEP + TAIL, "Keine Loesung"},
        // Q = 1e-6 m^3/s has its critical depth far below 0.05 m.
        {"critical depth below the bracket", "flow Q=0.000001\n" + REACH + TAIL, "Grenztiefe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(folder + "/chain.txt", c.text);
        const ProgramRun run = runProgram(PELVARIN, {"--chain", "chain.txt", "--summary", "--csv", "o.csv"}, folder);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(std::string("Fehler!: ") + c.reason, 0), 0u) << run.err;
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"chain.txt"});
        std::filesystem::remove(folder + "/o.csv");
    }
}

// A computed chain: exit 0, the summary without an output option, the
// warnings on standard error, and never a NaN or an infinity.
TEST_F(ChainConsole, ComputedChainsPrintNoNaN) {
    writeText(folder + "/chain.txt", VALID);
    const ProgramRun plain = runProgram(PELVARIN, {"--chain", "chain.txt"}, folder);
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out.rfind("chain_length=1300\nreaches=3\n", 0), 0u) << plain.out;
    EXPECT_FALSE(holdsNanOrInf(plain.out));
    const ProgramRun all = runProgram(PELVARIN, {"--chain", "chain.txt", "--summary", "--csv", "o.csv", "--svg", "o.svg"},
                                      folder);
    EXPECT_EQ(all.exitCode, 0);
    EXPECT_EQ(all.out, plain.out);
    EXPECT_EQ(all.err, plain.err);
    const std::string csv = readFile(folder + "/o.csv");
    EXPECT_EQ(csv.rfind("x[m],reach,zs[m],h[m],wsp[m],v[m/s],hE[m],F[m3],regime,profile,event\n", 0), 0u);
    EXPECT_FALSE(holdsNanOrInf(csv));
    // Every message is CAPTION: TEXT, and each warning of the summary told.
    for (const std::string& line : splitLines(all.err)) EXPECT_EQ(line.rfind("Achtung!: ", 0), 0u) << line;
    const auto lines = splitLines(all.out);
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(),
                                                     [](const std::string& l) { return l.rfind("warning=", 0) == 0; })),
              splitLines(all.err).size());
    // The two outputs and nothing else.
    EXPECT_EQ(folderEntries(folder), (std::vector<std::string>{"chain.txt", "o.csv", "o.svg"}));
}

// Values the reader accepts at the edges of their ranges: a Poleni
// coefficient, a gate opening and a roughness next to zero. The program may
// refuse them (exit 1 or 2) or compute them, but never print a NaN or an
// infinity.
TEST_F(ChainConsole, ExtremeValuesPrintNoInfinity) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"weir mu 1e-308", HEAD + STEEP + "weir p=2 b=5 mu=1e-308\n" + REACH + TAIL},
        {"gate a 1e-308", "flow Q=20\nupstream gate a=1e-308\nreach L=80 bso=4 m=2 n=2 kst=60 Iso=0\n" + TAIL},
        {"kst 1e-308", HEAD + "reach L=400 bso=4 m=2 n=2 kst=1e-308 Iso=0.0006\n" + TAIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(folder + "/chain.txt", c.text);
        const ProgramRun run = runProgram(PELVARIN, {"--chain", "chain.txt", "--summary", "--csv", "o.csv"}, folder);
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1 || run.exitCode == 2) << run.exitCode;
        EXPECT_FALSE(holdsNanOrInf(run.out)) << run.out;
        if (run.exitCode == 0) {
            EXPECT_FALSE(holdsNanOrInf(readFile(folder + "/o.csv")));
        }
        std::filesystem::remove(folder + "/o.csv");
    }
}

// Random mutations of valid chains, a few thousand: characters replaced,
// inserted and deleted, lines doubled, dropped and swapped, numbers
// replaced by extreme ones. The reader answers each, a chain it reads is
// computed, and a computed chain's summary and CSV hold no NaN or infinity.
TEST(ChainFuzz, MutatedChainsNeverCrashOrPrintNaN) {
    const std::vector<std::string> seeds = {
        VALID,
        "flow Q=20\nupstream gate a=0.3\nreach L=80 bso=4 m=2 n=2 kst=60 Iso=0\n"
        "reach L=400 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream depth h=3\n",
        "flow Q=20 beta=1.1\nupstream level H=3\nreach L=300 bso=4 m=2 n=2 kst=35 Iso=0.02\n"
        "weir p=2 b=5 mu=0.6 dz=0.3\nreach L=500 bso=1.5 m=0 n=0 kst=80 Iso=0.05\ndownstream weir p=1 b=3 mu=0.6\n",
        "flow Q=5\nupstream normal\nreach L=200 bso=2 m=1 n=1.5 kst=40 Iso=0.03\n"
        "reach L=150 bso=2 m=1 n=1.5 kst=40 Iso=-0.002\nreach L=300 bso=3 m=0 n=0 kst=30 Iso=0.001\n"
        "downstream normal\n",
    };
    const char* const numbers[] = {"0",     "-0",    "1e308", "1e-308", "99999", "100000", "1e-9",  "-1",
                                   "0.05",  "70",    "1e6",   "4.9e-324", "150", "0.1",    "-0.1", "1.5",
                                   "5000",  "1000",  "2e-5",  "123456789012345678901234567890"};
    const char* const words[] = {"flow", "reach", "drop", "weir", "upstream", "downstream", "critical", "normal",
                                 "depth", "gate", "level", "none", "h=", "#", "=", " ", "\n", "\r", "\t", "Q=", "L="};
    Xorshift rng;
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng.bits() % n); };
    auto in = std::make_unique<ChainInput>();
    auto work = std::make_unique<ChainWork>();
    auto result = std::make_unique<ChainResult>();
    int read = 0, solved = 0, faultCount = 0;
    std::vector<std::string> faults;
    constexpr int MUTATIONS = 3000;
    for (int t = 0; t < MUTATIONS; ++t) {
        std::string text = seeds[pick(seeds.size())];
        const int edits = 1 + static_cast<int>(pick(3));
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = pick(text.size());
            switch (pick(7)) {
                case 0: text[at] = static_cast<char>(rng.bits() & 0xff); break;
                case 1: text.erase(at, 1 + pick(4)); break;
                case 2: text.insert(at, words[pick(sizeof words / sizeof *words)]); break;
                case 3: {  // a number replaced
                    const std::size_t eq = text.find('=', at);
                    if (eq == std::string::npos) break;
                    const std::size_t end = text.find_first_of(" \n", eq);
                    text.replace(eq + 1, (end == std::string::npos ? text.size() : end) - eq - 1,
                                 numbers[pick(sizeof numbers / sizeof *numbers)]);
                    break;
                }
                case 4: {  // a line doubled
                    const std::size_t start = text.rfind('\n', at);
                    const std::size_t from = start == std::string::npos ? 0 : start + 1;
                    const std::size_t end = text.find('\n', at);
                    text.insert(from, text.substr(from, (end == std::string::npos ? text.size() : end + 1) - from));
                    break;
                }
                case 5: {  // a line dropped
                    const std::size_t start = text.rfind('\n', at);
                    const std::size_t from = start == std::string::npos ? 0 : start + 1;
                    const std::size_t end = text.find('\n', at);
                    text.erase(from, (end == std::string::npos ? text.size() : end + 1) - from);
                    break;
                }
                default: {  // the first line moved to the end
                    const std::size_t end = text.find('\n');
                    if (end == std::string::npos) break;
                    text = text.substr(end + 1) + text.substr(0, end + 1);
                    break;
                }
            }
        }
        SCOPED_TRACE(text);
        ChainFileError error{};
        const ChainFileOutcome outcome = readChainText(text.data(), static_cast<long>(text.size()), *in, error);
        if (outcome != ChainFileOutcome::Read) {
            ASSERT_EQ(outcome, ChainFileOutcome::Malformed);
            ASSERT_GE(error.line, 1);
            ASSERT_NE(error.reason[0], '\0');
            continue;
        }
        ++read;
        computeChain(*in, *work, *result);
        if (!result->solved) {
            ASSERT_NE(result->failure[0], '\0');
            continue;
        }
        ++solved;
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        writeChainSummary(out, *in, *result);
        writeChainCsv(out, *in, *result);
        const long size = std::ftell(out);
        std::string written(static_cast<std::size_t>(size), '\0');
        std::rewind(out);
        ASSERT_EQ(std::fread(written.data(), 1, written.size(), out), written.size());
        std::fclose(out);
        // Every mutation runs, also after a fault, so that the sanitizers see
        // them all; the first few faulty chains are told at the end.
        if (holdsNanOrInf(written) && faults.size() < 3) faults.push_back(text);
        if (holdsNanOrInf(written)) ++faultCount;
    }
    EXPECT_EQ(faultCount, 0) << "chains whose outputs hold a NaN or an infinity, the first:\n"
                             << (faults.empty() ? "" : faults[0]) << (faults.size() > 1 ? "---\n" + faults[1] : "")
                             << (faults.size() > 2 ? "---\n" + faults[2] : "");
    // The mutations reach the computation too, not the reader alone.
    EXPECT_GT(read, MUTATIONS / 10);
    EXPECT_GT(solved, MUTATIONS / 20);
}

}  // namespace
