/*
 * Runs runCalculateCommand end to end through a FakeDialog and checks its outcome. Each test fills
 * the dialog's fields, runs the command against the shared BackwaterRun, and checks four things:
 * the returned CommandEnd, the dialog's log of reads and messages, the report file in the current
 * folder, and sometimes storage().result. The fixture switches into the test's temporary folder
 * first, because the report's path is relative to it. Field checks follow the order of ALL_READS
 * and stop at the first failure without a file. Warnings may come before a failure or before the
 * success message, and the report's closing text is written only after that message.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "backwater/calculate_command.h"
#include "tests/fake_dialog.h"
#include "backwater/pelvarin_fields.h"
#include "tests/run_program.h"
#include "tests/temp_folder.h"

namespace {

using Lines = std::vector<std::string>;

// The command's storage, as a front end reserves it.
BackwaterRun& storage() {
    // One BackwaterRun shared by all the tests. Each call to runCalculateCommand leaves its
    // results here, so storage().result only reflects the run made last before it is read.
    static BackwaterRun run;
    return run;
}

// Field names in the order the command reads them. The log holds "read " followed by each name. A
// check failing at position k leaves only the first k reads, so failing cases take a slice of this
// list of length k.
const Lines ALL_READS = {"bso", "m", "n", "Q", "kst", "Iso", "beta", "l", "hu", "wsp", "Pa"};

// Runs each command in a fresh current folder, as the program writes its
// report relative to it.
class CalculateCommand : public TempFolderTest {
protected:
    // Working folder before the test, restored by the destructor. A path longer than the buffer
    // makes getcwd return nullptr, and the constructor's EXPECT reports it.
    char previous[4096];
    // Template dialog holding the worked channel. Tests copy it so each run starts from these
    // values; copies taken after d has run must clear the log first.
    FakeDialog d{PELVARIN_FIELDS};

    CalculateCommand() {
        EXPECT_NE(getcwd(previous, sizeof previous), nullptr);
        // Must come before any run, since the report is created relative to the current folder.
        EXPECT_EQ(chdir(folder.c_str()), 0);
        // The worked channel. Every value passes its check without a warning, and the first test
        // shows it yields a backwater length of 2360 m and a report named Bericht.txt.
        d.fields = {{IDC_BSO, "2"},   {IDC_M, "1.5"},  {IDC_N, "1.5"},   {IDC_Q, "10"},
                    {IDC_KST, "30"},  {IDC_ISO, "0.001"}, {IDC_BETA, "1"}, {IDC_L, "100"},
                    {IDC_HU, "3"},    {IDC_WSP, "103"}, {IDC_PA, "20"},  {IDC_FILE, "Bericht"}};
    }
    // Returns to the folder saved by the constructor, so nothing after the test runs inside the
    // temporary folder.
    ~CalculateCommand() override { EXPECT_EQ(chdir(previous), 0); }
    // F_OK tests existence only, and access follows symlinks, so a dangling link counts as absent.
    // That is why the symlink case checks appeared.txt with lstat instead.
    bool exists(const char* name) { return access(name, F_OK) == 0; }
};

TEST_F(CalculateCommand, WritesTheReportAndClosesItAfterTheSuccessMessage) {
    // While "Datei wurde erstellt" is shown, the body is in the file but not
    // the closing lines.
    static std::string seenWhileOpen;
    // The handler runs while the success message is shown and captures the file at that moment.
    // The result is stored in a static because the lambda captures nothing.
    d.onMessage["Datei wurde erstellt"] = [](FakeDialog&) { seenWhileOpen = readFile("Bericht.txt"); };
    EXPECT_EQ(runCalculateCommand(d, storage()), CommandEnd::Completed);
    Lines expected;
    // Eleven field reads, then the file name, then the single success message: no warning and no
    // other message for this channel.
    for (const std::string& id : ALL_READS) expected.push_back("read " + id);
    expected.push_back("read file");
    expected.push_back("Info: Datei wurde erstellt");
    EXPECT_EQ(d.log, expected);
    const std::string report = readFile("Bericht.txt");
    // The closing text begins four bytes after everything present during the message. If the body
    // held 900 bytes then, "Pelvarin 1.0" would start at offset 904.
    EXPECT_EQ(report.find("Pelvarin 1.0"), seenWhileOpen.size() + 4);
    EXPECT_EQ(report.substr(0, seenWhileOpen.size()), seenWhileOpen);
    // The length is tab-separated and right-aligned in eleven columns.
    EXPECT_NE(report.find("Stauweite: \t       2360[m]"), std::string::npos);
    // Row 19 lies at 19 × 100 m = 1900.0 m, so a Pa of 20 gives at least rows 0 to 19.
    EXPECT_NE(report.find("h 19: \t 1900.0 \t"), std::string::npos);
}

TEST_F(CalculateCommand, FirstFailingCheckEndsTheCommandWithoutAFile) {
    const struct {
        const char* name;
        int control;
        const char* text;
        const char* message;
        // Reads logged before the stop, which is the failing field's 1-based position in
        // ALL_READS. For example, Q is 4. A value of 0 marks a case expected to complete.
        int reads;
    } cases[] = {
        {"bso negative", IDC_BSO, "-1", "Fehler!: Bitte Eingabe bso kontrollieren", 1},
        {"bso above 5000", IDC_BSO, "5000.5", "Fehler!: Bitte Eingabe bso kontrollieren", 1},
        {"m above 100", IDC_M, "100.5", "Fehler!: Bitte Eingabe m kontrollieren", 2},
        {"n NaN", IDC_N, "+NAN", "Fehler!: Bitte Eingabe n kontrollieren", 3},
        {"Q negative", IDC_Q, "-0.1", "Fehler!: Bitte Eingabe Q kontrollieren", 4},
        {"Q NaN", IDC_Q, "-NAN", "Fehler!: Bitte Eingabe Q kontrollieren", 4},
        {"Q infinite", IDC_Q, "+INF", "Fehler!: Bitte Eingabe Q kontrollieren", 4},
        {"Q beyond a double", IDC_Q, "1e309", "Fehler!: Bitte Eingabe Q kontrollieren", 4},
        {"kst empty", IDC_KST, "", "Fehler!: Bitte Eingabe kst kontrollieren", 5},
        {"kst above 150", IDC_KST, "150.01", "Fehler!: Bitte Eingabe kst kontrollieren", 5},
        {"Iso zero", IDC_ISO, "0", "Fehler!: Bitte Eingabe Iso kontrollieren", 6},
        {"Iso above 0.1", IDC_ISO, "0.1000001", "Fehler!: Bitte Eingabe Iso kontrollieren", 6},
        {"beta above 1.5", IDC_BETA, "1.6", "Fehler!: Bitte Eingabe beta kontrollieren", 7},
        {"l zero", IDC_L, "0", "Fehler!: Bitte Eingabe Profilabstand kontrollieren", 8},
        {"l above 1000", IDC_L, "1000.1", "Fehler!: Bitte Eingabe Profilabstand kontrollieren", 8},
        {"hu empty", IDC_HU, "", "Fehler!: Bitte Eingabe hu kontrollieren", 9},
        {"hu above 1000", IDC_HU, "1e4", "Fehler!: Bitte Eingabe hu kontrollieren", 9},
        {"wsp empty", IDC_WSP, "", "Meldung!: Eingabe wsp korrekt?", 10},
        {"wsp negative", IDC_WSP, "-5", "Meldung!: Eingabe wsp korrekt?", 10},
        {"wsp infinite", IDC_WSP, "+INF", "Meldung!: Eingabe wsp korrekt?", 10},
        {"wsp beyond a double", IDC_WSP, "2e308", "Meldung!: Eingabe wsp korrekt?", 10},
        {"Pa empty", IDC_PA, "", "Fehler!: Eingabe Pa korrekt?", 11},
        {"Pa 0.5", IDC_PA, "0.5", "Fehler!: Eingabe Pa korrekt?", 11},
        {"Pa above the table", IDC_PA, "15001", "Fehler!: Eingabe Pa korrekt?", 11},
        {"Pa wrapping to negative", IDC_PA, "4294967295", "", 0},  // reads -1: passes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of the template, so each case starts from the worked channel with an empty log.
        // Naming the file after the case keeps each case's report name apart.
        FakeDialog run = d;
        run.fields[c.control] = c.text;
        run.fields[IDC_FILE] = c.name;
        const CommandEnd end = runCalculateCommand(run, storage());
        const std::string file = std::string(c.name) + ".txt";
        // A completing case is checked only for its result and its report.
        if (c.reads == 0) {
            EXPECT_EQ(end, CommandEnd::Completed);
            EXPECT_TRUE(exists(file.c_str()));
            continue;
        }
        EXPECT_EQ(end, CommandEnd::Stopped);
        // A single expected entry means no warning comes before the refusal.
        EXPECT_EQ(run.messages(), Lines{c.message});
        // Reading stops at the failing field. For Q, the log holds bso, m, n and Q, and no later
        // field or file name.
        EXPECT_EQ(run.reads(), Lines(ALL_READS.begin(), ALL_READS.begin() + c.reads));
        // A refusal at a field check leaves no report behind.
        EXPECT_FALSE(exists(file.c_str()));
    }
}

TEST_F(CalculateCommand, EmptyGeometryAndZeroValuesThatPass) {
    // bso, m, n, Q and beta may be 0 each; a section with all three 0 has
    // no area and is refused, but only once every field has passed its own
    // check, so that an empty window reports kst as its first wrong field.
    FakeDialog flat = d;
    flat.fields[IDC_BSO] = "";
    flat.fields[IDC_M] = "";
    flat.fields[IDC_N] = "";
    // With bso, m and n empty, each field still passes its own check and all eleven are read. The
    // zero-area section is then refused with bso's message.
    EXPECT_EQ(runCalculateCommand(flat, storage()), CommandEnd::Stopped);
    EXPECT_EQ(flat.messages(), Lines{"Fehler!: Bitte Eingabe bso kontrollieren"});
    // An exact match with ALL_READS shows the file name is not read when the area check fails.
    EXPECT_EQ(flat.reads(), ALL_READS);
    EXPECT_FALSE(exists("Bericht.txt"));

    FakeDialog flatAndWrongPa = flat;
    flatAndWrongPa.log.clear();
    // A Pa of 0 fails Pa's own check, which comes before the area check, so Pa's message replaces
    // bso's.
    flatAndWrongPa.fields[IDC_PA] = "0";
    EXPECT_EQ(runCalculateCommand(flatAndWrongPa, storage()), CommandEnd::Stopped);
    EXPECT_EQ(flatAndWrongPa.messages(), Lines{"Fehler!: Eingabe Pa korrekt?"});

    FakeDialog empty{PELVARIN_FIELDS};
    EXPECT_EQ(runCalculateCommand(empty, storage()), CommandEnd::Stopped);
    // Empty bso, m, n and Q read as 0 and pass, so kst is the first empty field to fail.
    EXPECT_EQ(empty.messages(), Lines{"Fehler!: Bitte Eingabe kst kontrollieren"});

    FakeDialog triangle = d;
    // A bso of 0 with the worked m and n of 1.5 leaves a triangular section with area.
    triangle.fields[IDC_BSO] = "0";
    triangle.fields[IDC_BETA] = "0";
    // A Pa of -3 passes, unlike 0 and 0.5, and is written into the report as given.
    triangle.fields[IDC_PA] = "-3";
    triangle.fields[IDC_FILE] = "triangle";
    EXPECT_EQ(runCalculateCommand(triangle, storage()), CommandEnd::Completed);
    EXPECT_EQ(triangle.messages(), Lines{"Info: Datei wurde erstellt"});
    EXPECT_NE(readFile("triangle.txt").find("Pa: -3[-]"), std::string::npos);
}

TEST_F(CalculateCommand, WarningsInTheirPlacesAndBeforeALaterFailure) {
    // kst 150 and Iso 0.1 sit exactly on their limits: they pass, while 150.01 and 0.1000001 fail.
    // Each still logs its warning right after its own read, before the next read.
    d.fields[IDC_KST] = "150";
    d.fields[IDC_ISO] = "0.1";
    // A hu of 0 fails after both warnings were shown, so the warnings do not prevent a later
    // refusal.
    d.fields[IDC_HU] = "0";
    EXPECT_EQ(runCalculateCommand(d, storage()), CommandEnd::Stopped);
    const Lines expected = {"read bso", "read m", "read n", "read Q", "read kst",
                            "Achtung!: Kst Wert sehr hoch!", "read Iso", "Achtung!: Wert Iso hoch",
                            "read beta", "read l", "read hu", "Fehler!: Bitte Eingabe hu kontrollieren"};
    EXPECT_EQ(d.log, expected);
    EXPECT_FALSE(exists("Bericht.txt"));

    FakeDialog limits = d;
    limits.log.clear();
    // 90 and 0.05 lie below the warning thresholds, so only the computation's jump warning
    // remains.
    limits.fields[IDC_KST] = "90";
    limits.fields[IDC_ISO] = "0.05";
    limits.fields[IDC_HU] = "3";
    EXPECT_EQ(runCalculateCommand(limits, storage()), CommandEnd::Completed);
    // A slope of 5 % makes the example channel steep: its backwater ends in
    // a jump, but no check warns.
    EXPECT_EQ(limits.messages(),
              Lines({"Achtung!: Wechselsprung am oberen Ende der Stauweite", "Info: Datei wurde erstellt"}));
}

TEST_F(CalculateCommand, WrongMIsReportedBeforeWrongIso) {
    // An Iso of 5 would fail, but m is read earlier and stops the command first.
    d.fields[IDC_ISO] = "5";
    d.fields[IDC_BSO] = "abc-1";
    d.fields[IDC_M] = "-1";
    runCalculateCommand(d, storage());
    EXPECT_EQ(d.messages(), Lines{"Fehler!: Bitte Eingabe m kontrollieren"});  // "abc-1" reads 0: passes
}

TEST_F(CalculateCommand, ExistingReportIsNeverTouched) {
    EXPECT_EQ(runCalculateCommand(d, storage()), CommandEnd::Completed);
    const std::string first = readFile("Bericht.txt");
    FakeDialog again = d;
    again.log.clear();
    // A different hu changes the computation, but the existing Bericht.txt stops the command
    // first.
    again.fields[IDC_HU] = "2.5";
    EXPECT_EQ(runCalculateCommand(again, storage()), CommandEnd::Stopped);
    EXPECT_EQ(again.messages(), Lines{"Fehler!: Datei schon vorhanden"});
    // The first report is left byte for byte.
    EXPECT_EQ(readFile("Bericht.txt"), first);
}

TEST_F(CalculateCommand, NamesThatCannotBeCreated) {
    // A folder takes the name folder.txt, yet the expected message is the creation failure, not
    // the one for an existing file.
    mkdir("folder.txt", 0755);
    ASSERT_EQ(symlink("nowhere", "appeared.txt"), 0);  // taken, though it cannot be read
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"folder", "Fehler: Datei konnte nicht erstellt werden!"},
        {"missing/folder/report", "Fehler: Datei konnte nicht erstellt werden!"},
        {"appeared", "Fehler!: Datei schon vorhanden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FakeDialog run = d;
        run.fields[IDC_FILE] = c.text;
        EXPECT_EQ(runCalculateCommand(run, storage()), CommandEnd::Stopped);
        EXPECT_EQ(run.messages(), Lines{c.message});
    }
    // The command does not create the missing folders of a path.
    EXPECT_FALSE(exists("missing"));
    struct stat st;
    // lstat does not follow the link, so this proves the dangling symlink is still in place and
    // was not replaced.
    EXPECT_EQ(lstat("appeared.txt", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// The name is empty, so the report is named just ".txt".
TEST_F(CalculateCommand, EmptyFileNameGivesDotTxt) {
    d.fields[IDC_FILE] = "";
    EXPECT_EQ(runCalculateCommand(d, storage()), CommandEnd::Completed);
    EXPECT_TRUE(exists(".txt"));
}

TEST_F(CalculateCommand, WarningsAfterTheBodyInTheirOrder) {
    const std::string HN = "Achtung!: Normaltiefe ausserhalb 0.05 bis 70 m: Ergebnisse nicht aussagekraeftig";
    const std::string HGR = "Achtung!: Kritische Tiefe ausserhalb 0.05 bis 70 m: Ergebnisse nicht aussagekraeftig";
    const std::string SUPER = "Achtung!: Schiessender Abfluss: Stau- bzw. Senkungsweite nicht aussagekraeftig";
    const std::string CRIT = "Achtung!: Energiegleichung an einem Profil nicht loesbar: Grenztiefe angesetzt";
    const std::string FAR = "Achtung!: Stau- bzw. Senkungsweite reicht ueber 14998 m hinaus";
    const std::string JUMP = "Achtung!: Wechselsprung am oberen Ende der Stauweite";
    const std::string JUMP_BELOW = "Achtung!: Wechselsprung unterhalb des Kontrollprofils: kein Rueckstau";
    const std::string DROWNED = "Achtung!: Wechselsprung oberhalb des Kontrollprofils: kein schiessender Abfluss";
    const std::string FAR_DOWNSTREAM = "Achtung!: Laenge unterstrom reicht ueber 14998 m hinaus";
    const std::string ISO = "Achtung!: Wert Iso hoch";
    const std::string DONE = "Info: Datei wurde erstellt";
    const struct {
        const char* name;
        std::map<int, std::string> changes;  // to the example channel
        Lines messages;
        const char* lengthLine;  // expected in the report, or nullptr
    } cases[] = {
        {"none", {}, {DONE}, "Stauweite: \t       2360[m]"},
        {"no discharge: neither depth exists, nothing else is said", {{IDC_Q, "0"}}, {HN, HGR, DONE}, nullptr},
        // Critical depth 0.014 m: below the bracket; the backwater of this
        // very rough, flat channel also outlasts the march, unsaid.
        {"critical depth below the bracket ends the list",
         {{IDC_BSO, "10"}, {IDC_M, "0"}, {IDC_N, "0"}, {IDC_Q, "0.05"}, {IDC_KST, "1"}, {IDC_ISO, "0.00001"},
          {IDC_HU, "6"}},
         {HGR, DONE}, "Stauweite: \t      14998[m]"},
        // A backwater on a steep channel (S1) ends in a jump upstream.
        {"steep channel", {{IDC_ISO, "0.05"}}, {JUMP, DONE}, "Stauweite: \t         29[m]"},
        {"steep channel, control below the jump's depth", {{IDC_ISO, "0.05"}, {IDC_HU, "1.3"}}, {JUMP_BELOW, DONE},
         "Stauweite: \t          0[m]"},
        {"steep channel, deep control", {{IDC_ISO, "0.1"}, {IDC_HU, "30"}, {IDC_L, "10"}}, {ISO, JUMP, DONE},
         "Stauweite: \t        283[m]"},
        // Supercritical control depths: the report's march upstream means nothing.
        // Below a gate (M3): at 0.5 m the control lies above the sequent
        // depth of the normal flow, and the jump is drowned at the gate; at
        // 0.3 m it stands 15 m below it.
        {"drowned jump below a gate", {{IDC_HU, "0.5"}}, {SUPER, DROWNED, DONE}, nullptr},
        {"supercritical control depth", {{IDC_HU, "0.3"}}, {SUPER, DONE}, nullptr},
        // A wide, smooth river below a gate: its S3 profile runs some 23 km.
        {"supercritical profile beyond the march",
         {{IDC_BSO, "1000"}, {IDC_M, "0"}, {IDC_N, "0"}, {IDC_Q, "60000"}, {IDC_KST, "140"}, {IDC_ISO, "0.0004"},
          {IDC_L, "10"}, {IDC_HU, "0.2"}, {IDC_WSP, "100.2"}, {IDC_PA, "5"}},
         {"Achtung!: Kst Wert sehr hoch!", SUPER, FAR_DOWNSTREAM, DONE}, nullptr},
        {"steep channel below the critical depth", {{IDC_ISO, "0.05"}, {IDC_HU, "0.9"}}, {SUPER, DONE}, nullptr},
        {"critical depth assumed in the profile table", {{IDC_ISO, "0.004"}, {IDC_HU, "2"}, {IDC_L, "1000"}},
         {CRIT, DONE}, nullptr},
        {"length over the march", {{IDC_ISO, "0.00001"}, {IDC_HU, "15"}}, {FAR, DONE},
         "Stauweite: \t      14998[m]"},
        {"critical depth assumed and length over the march",
         {{IDC_ISO, "0.004"}, {IDC_HU, "70"}, {IDC_L, "1000"}, {IDC_PA, "60"}}, {CRIT, FAR, DONE},
         "Stauweite: \t      14998[m]"},
        // beta 0: no velocity heads, no critical depth of the balance
        {"beta 0 on a steep channel says nothing of it", {{IDC_ISO, "0.05"}, {IDC_BETA, "0"}}, {DONE}, nullptr},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        FakeDialog run = d;
        // Overrides the template with the case's changes only.
        for (const auto& [control, text] : c.changes) run.fields[control] = text;
        // Names w0, w1, and so on keep each case's report separate.
        const std::string file = "w" + std::to_string(i);
        run.fields[IDC_FILE] = file;
        // Every case completes. Its warnings must appear in the listed order before the success
        // message, and lengthLine, where given, must occur in the report.
        EXPECT_EQ(runCalculateCommand(run, storage()), CommandEnd::Completed);
        EXPECT_EQ(run.messages(), c.messages);
        const std::string report = readFile(file + ".txt");
        if (c.lengthLine != nullptr) {
            EXPECT_NE(report.find(c.lengthLine), std::string::npos);
        }
    }
}

// A backwater on a steep channel ends in a jump: upstream of it the flow is
// uniform and supercritical, and the report's rows beyond the length show
// the normal depth. Steps beyond the jump do not count for the warnings.
TEST_F(CalculateCommand, SteepBackwaterShowsTheNormalDepthBeyondTheJump) {
    // Rows on the march are those with i × l within the 29 m length. For l = 10, rows 0 to 2
    // qualify (20 ≤ 29 < 30). For l = 1000, only row 0. For l = 1 with Pa 60, rows 0 to 29.
    const struct {
        const char* l;
        const char* Pa;
        int rowsOnTheProfile;  // rows 0 .. this - 1 show the march's depths
    } cases[] = {{"10", "10", 3}, {"1000", "5", 1}, {"1", "60", 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.l);
        FakeDialog run = d;
        run.fields[IDC_ISO] = "0.05";
        run.fields[IDC_L] = c.l;
        run.fields[IDC_PA] = c.Pa;
        run.fields[IDC_WSP] = "103";
        run.fields[IDC_FILE] = std::string("steep") + c.l;
        EXPECT_EQ(runCalculateCommand(run, storage()), CommandEnd::Completed);
        // A spacing of 1000 m meets a step without a subcritical balance,
        // but only beyond the jump, where the table shows the normal depth.
        EXPECT_EQ(run.messages(),
                  Lines({"Achtung!: Wechselsprung am oberen Ende der Stauweite", "Info: Datei wurde erstellt"}));
        // Read right after this run, since storage() is overwritten by each run.
        const BackwaterResult& r = storage().result;
        // ASSERT ends the case here, because every later row check depends on a length of 29.
        ASSERT_EQ(r.length, 29);
        const std::string report = readFile(std::string("steep") + c.l + ".txt");
        EXPECT_NE(report.find("Stauweite: \t         29[m]"), std::string::npos);
        const double l = std::atof(c.l);
        for (int i = 0; i < r.profiles.count; ++i) {
            SCOPED_TRACE(i);
            const bool onProfile = i < c.rowsOnTheProfile;
            // Ties each case's row count to the length rule, so a wrong rowsOnTheProfile fails
            // here and not only in the depth checks.
            EXPECT_EQ(onProfile, i == 0 || i * l <= r.length);
            if (!onProfile) {
                EXPECT_EQ(r.profiles.hp[i], r.hn);
                // The level is the bed at the control (103 − 3 = 100), raised by i·l·0.05 along
                // the slope, plus the normal depth. For l = 10, row 3 gives 100 + 1.5 + hn. The
                // comparison is exact, so it depends on the command summing these terms the same
                // way.
                EXPECT_EQ(r.profiles.wsp[i], (103.0 - 3.0) + i * l * 0.05 + r.hn);
            } else if (i > 0) {
                EXPECT_GT(r.profiles.hp[i], r.branch.hb);  // subcritical, above the jump's foot
            }
            // Rebuilds each table row in the report's format: CRLF, then "h" with a 3-wide index,
            // the distance at %7.1f, and the depth and level at %5.2f. snprintf truncates anything
            // past 128 bytes.
            char row[128];
            std::snprintf(row, sizeof row, "\r\nh%3d: \t%7.1f \t%5.2f \t %5.2f", i, i * l, r.profiles.hp[i],
                          r.profiles.wsp[i]);
            EXPECT_NE(report.find(row), std::string::npos) << row;
        }
    }
}

TEST_F(CalculateCommand, WarningsAreShownWhileTheBodyIsInTheFile) {
    static std::string seen;
    d.fields[IDC_ISO] = "0.00001";
    d.fields[IDC_HU] = "15";
    // Captures the file while the far-reach warning is shown.
    d.onMessage["Stau- bzw. Senkungsweite reicht ueber 14998 m hinaus"] = [](FakeDialog&) {
        seen = readFile("Bericht.txt");
    };
    EXPECT_EQ(runCalculateCommand(d, storage()), CommandEnd::Completed);
    // Row 19 of the body is already there, but the closing text is not yet.
    EXPECT_NE(seen.find("h 19: \t 1900.0"), std::string::npos);
    EXPECT_EQ(seen.find("Pelvarin 1.0"), std::string::npos);
}

}  // namespace

namespace {

// Texts aimed at number reading: bare signs and dots, infinities and NaNs, values past a double or
// below its smallest subnormal, a hex form, leading whitespace, a comma decimal, bytes above 127,
// format specifiers, integers past 32-bit range, and a relative path.
const char* const HOSTILE[] = {
    "", "-", ".", "1e", "-0", "+INF", "-INF", "+NAN", "-NAN", "1e309", "4.9e-324", "1e-400", "0x10",
    "\t\r\n 3", "1,5", "\xFC\xE4\xF6", "%s%n%d", "99999999999999999999", "2147483648", "-2147483649", "../x",
};

// Whatever a field holds, the command either fails that field's own check,
// with its message and no file, or runs to its end with nothing but
// warnings before "Datei wurde erstellt" and the report in place.
TEST_F(CalculateCommand, HostileTextsInEveryField) {
    // The message each field's own failure gives, used to check the last message of a refused run.
    const std::map<int, std::string> ownMessage = {
        {IDC_BSO, "Fehler!: Bitte Eingabe bso kontrollieren"},
        {IDC_M, "Fehler!: Bitte Eingabe m kontrollieren"},
        {IDC_N, "Fehler!: Bitte Eingabe n kontrollieren"},
        {IDC_Q, "Fehler!: Bitte Eingabe Q kontrollieren"},
        {IDC_KST, "Fehler!: Bitte Eingabe kst kontrollieren"},
        {IDC_ISO, "Fehler!: Bitte Eingabe Iso kontrollieren"},
        {IDC_BETA, "Fehler!: Bitte Eingabe beta kontrollieren"},
        {IDC_L, "Fehler!: Bitte Eingabe Profilabstand kontrollieren"},
        {IDC_HU, "Fehler!: Bitte Eingabe hu kontrollieren"},
        {IDC_WSP, "Meldung!: Eingabe wsp korrekt?"},
        {IDC_PA, "Fehler!: Eingabe Pa korrekt?"},
    };
    // Messages allowed before the last one: the two check warnings, plus the listed computation
    // warnings as backwaterWarningText words them, with the "Achtung!: " prefix.
    std::vector<std::string> warnings = {"Achtung!: Kst Wert sehr hoch!", "Achtung!: Wert Iso hoch"};
    for (BackwaterWarning w : {BackwaterWarning::NormalDepthOutside, BackwaterWarning::CriticalDepthOutside,
                               BackwaterWarning::Supercritical, BackwaterWarning::CriticalDepthAssumed,
                               BackwaterWarning::LengthBeyondMarch, BackwaterWarning::DrownedJump,
                               BackwaterWarning::DownstreamBeyondMarch}) {
        warnings.push_back(std::string("Achtung!: ") + backwaterWarningText(w));
    }
    auto isWarning = [&](const std::string& m) {
        return std::find(warnings.begin(), warnings.end(), m) != warnings.end();
    };
    // One folder down, so that "../x" stays within the test's folder.
    ASSERT_EQ(mkdir("work", 0755), 0);
    // From here on, reports are created in work, including ../x.txt one level up.
    ASSERT_EQ(chdir("work"), 0);
    int completed = 0, refused = 0;
    for (int control : {IDC_BSO, IDC_M, IDC_N, IDC_Q, IDC_KST, IDC_ISO, IDC_BETA, IDC_L, IDC_HU, IDC_WSP, IDC_PA,
                        IDC_FILE}) {
        for (std::size_t i = 0; i < std::size(HOSTILE); ++i) {
            const char* text = HOSTILE[i];
            SCOPED_TRACE(testing::Message() << control << " = \"" << text << '"');
            FakeDialog run = d;
            run.fields[control] = text;
            // Names built from the control and the text's index, such as r<control>_3, keep every
            // run's report apart. For IDC_FILE, the hostile text itself is the name.
            if (control != IDC_FILE) run.fields[IDC_FILE] = "r" + std::to_string(control) + "_" + std::to_string(i);
            // Pa stays at 3 except when Pa itself carries the hostile text.
            run.fields[IDC_PA] = control == IDC_PA ? text : "3";
            // The expected path keeps at most the first 49 characters of the name. The names built
            // here are shorter than that.
            const std::string report = run.fields[IDC_FILE].substr(0, 49) + ".txt";
            const CommandEnd end = runCalculateCommand(run, storage());
            const Lines messages = run.messages();
            ASSERT_FALSE(messages.empty());
            // Each message before the last must be one of the allowed warnings.
            for (std::size_t k = 0; k + 1 < messages.size(); ++k) EXPECT_TRUE(isWarning(messages[k])) << messages[k];
            if (end == CommandEnd::Completed) {
                ++completed;
                EXPECT_EQ(messages.back(), "Info: Datei wurde erstellt");
                EXPECT_TRUE(exists(report.c_str()));
                // Removing the report keeps its name free for later runs.
                std::remove(report.c_str());
            } else {
                ++refused;
                ASSERT_NE(control, IDC_FILE) << "every name names a new file here";
                // A refusal must come from the field carrying the hostile text, with that field's
                // own message.
                EXPECT_EQ(messages.back(), ownMessage.at(control));
                EXPECT_FALSE(exists(report.c_str()));
            }
        }
    }
    // There are 12 fields × 21 texts = 252 runs. Both bounds require each outcome to occur many
    // times.
    EXPECT_GT(completed, 50);
    EXPECT_GT(refused, 50);
}

// Inputs at the limits of their checks either give a report of finite
// numbers, or, where a velocity head or a friction slope would pass the
// range of a double, are refused after the computation with the message of
// the field beyond any channel, before any file is made.
TEST_F(CalculateCommand, ExtremeInputsGiveFiniteReportsOrTheirFieldsMessage) {
    // The template's fields, as a base for changing a single field.
    const std::map<int, std::string> worked = d.fields;
    // Returns a copy of the worked fields with the given overrides applied.
    auto changed = [&](std::map<int, std::string> changes) {
        std::map<int, std::string> fields = worked;
        for (const auto& [control, text] : changes) fields[control] = text;
        return fields;
    };
    const struct {
        const char* name;
        std::map<int, std::string> fields;
        const char* refusal;  // nullptr: the command completes
    } cases[] = {
        {"everything at its upper limit",
         {{IDC_BSO, "5000"}, {IDC_M, "100"}, {IDC_N, "100"}, {IDC_Q, "1e308"}, {IDC_KST, "150"}, {IDC_ISO, "0.1"},
          {IDC_BETA, "1.5"}, {IDC_L, "1000"}, {IDC_HU, "1000"}, {IDC_WSP, "1e308"}, {IDC_PA, "15000"}},
         "Fehler!: Bitte Eingabe Q kontrollieren"},
        {"everything at its lower limit",
         {{IDC_BSO, "1e-300"}, {IDC_M, "0"}, {IDC_N, "0"}, {IDC_Q, "0"}, {IDC_KST, "1e-300"}, {IDC_ISO, "1e-300"},
          {IDC_BETA, "0"}, {IDC_L, "1e-300"}, {IDC_HU, "1e-300"}, {IDC_WSP, "4.9e-324"}, {IDC_PA, "-2147483648"}},
         "Fehler!: Bitte Eingabe bso kontrollieren"},
        {"a bank of the smallest slope alone",
         {{IDC_BSO, "0"}, {IDC_M, "4.9e-324"}, {IDC_N, "0"}, {IDC_Q, "1e308"}, {IDC_KST, "1"}, {IDC_ISO, "0.1"},
          {IDC_BETA, "1"}, {IDC_L, "1000"}, {IDC_HU, "0.001"}, {IDC_WSP, "1"}, {IDC_PA, "100"}},
         "Fehler!: Bitte Eingabe bso kontrollieren"},
        // The worked channel with one field beyond any channel.
        {"discharge of 1e300", changed({{IDC_Q, "1e300"}}), "Fehler!: Bitte Eingabe Q kontrollieren"},
        {"discharge of 1e153", changed({{IDC_Q, "1e153"}}), "Fehler!: Bitte Eingabe Q kontrollieren"},
        {"smallest kst", changed({{IDC_KST, "4.9e-324"}}), "Fehler!: Bitte Eingabe kst kontrollieren"},
        {"kst of 1e-200", changed({{IDC_KST, "1e-200"}}), "Fehler!: Bitte Eingabe kst kontrollieren"},
        {"control depth of 1e-200 below a gate", changed({{IDC_HU, "1e-200"}}), "Fehler!: Bitte Eingabe hu kontrollieren"},
        // Far from the channels engineers check, but every number finite.
        {"discharge of 1e10", changed({{IDC_Q, "1e10"}}), nullptr},
        {"kst of 1e-5", changed({{IDC_KST, "1e-5"}}), nullptr},
        {"control depth of 1e-5", changed({{IDC_HU, "1e-5"}}), nullptr},
        {"level of 1e308", changed({{IDC_WSP, "1e308"}}), nullptr},
        // no discharge, steep: the march climbs by the bracket's upper end
        {"no discharge on a steep slope",
         {{IDC_BSO, "2"}, {IDC_M, "1"}, {IDC_N, "1"}, {IDC_Q, "0"}, {IDC_KST, "30"}, {IDC_ISO, "0.1"},
          {IDC_BETA, "1"}, {IDC_L, "1000"}, {IDC_HU, "1"}, {IDC_WSP, "1"}, {IDC_PA, "15000"}},
         nullptr},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty dialog, so each case's fields are exactly the ones listed, plus the
        // file name.
        FakeDialog run{PELVARIN_FIELDS};
        run.fields = c.fields;
        const std::string file = "extreme" + std::to_string(i++);
        run.fields[IDC_FILE] = file;
        const CommandEnd end = runCalculateCommand(run, storage());
        ASSERT_FALSE(run.messages().empty());
        if (c.refusal == nullptr) {
            EXPECT_EQ(end, CommandEnd::Completed);
            EXPECT_EQ(run.messages().back(), "Info: Datei wurde erstellt");
            std::string report = readFile(file + ".txt");
            // Lowercased so one search catches inf, INF, nan and NaN in any printf spelling.
            for (char& ch : report) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(report.find("inf"), std::string::npos);
            EXPECT_EQ(report.find("nan"), std::string::npos);
        } else {
            EXPECT_EQ(end, CommandEnd::Stopped);
            const Lines messages = run.messages();
            EXPECT_EQ(messages.back(), c.refusal);
            // before it only the warnings of the checks (a high kst or Iso)
            for (std::size_t k = 0; k + 1 < messages.size(); ++k) EXPECT_EQ(messages[k].rfind("Achtung!: ", 0), 0u);
            // A refusal after the computation comes after all eleven reads and the file name read,
            // yet before any file is made.
            Lines reads(ALL_READS);
            reads.push_back("file");
            EXPECT_EQ(run.reads(), reads);
            // The refused run leaves no report behind.
            EXPECT_FALSE(exists((file + ".txt").c_str()));
        }
    }
}

}  // namespace
