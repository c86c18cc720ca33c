// The outputs written under a temporary file and given their final name at
// the end: a name that appears between the staging and the commit is never
// replaced, nothing temporary is left behind, whatever ends the program, and
// a final name of any legal length works.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backwater/new_file.h"
#include "tests/run_program.h"
#include "tests/temp_folder.h"

namespace {

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

const struct Method {
    const char* name;
    StagingMethod method;
} METHODS[] = {
    {"best", StagingMethod::Best},
    {"named temporary", StagingMethod::NamedTemporary},
};

// What stands in the way of the commit, planted after the staging.
enum class Planted { File, DanglingLink, LinkToFile };

class StagedFileTest : public TempFolderTest {
protected:
    StagedFile staged{};

    // Stages `name`, writes `text` to it and answers whether that worked.
    bool stageAndWrite(const std::string& name, StagingMethod method, const char* text) {
        if (stageNewFile(name.c_str(), staged, method) != CreateOutcome::Created) return false;
        return std::fputs(text, staged.file) >= 0;
    }
};

TEST_F(StagedFileTest, CommitGivesTheFinalNameAndLeavesNothingElse) {
    for (const Method& m : METHODS) {
        SCOPED_TRACE(m.name);
        const std::string name = folder + "/out.csv";
        ASSERT_TRUE(stageAndWrite(name, m.method, "x,h\n0,1\n"));
        EXPECT_EQ(staged.temporaryName[0] == '\0', m.method == StagingMethod::Best);
        EXPECT_EQ(namesIn(folder).size(), m.method == StagingMethod::Best ? 0u : 1u);
        int error = -1;
        EXPECT_EQ(commitStagedFile(staged, error), CommitOutcome::Committed);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(readFile(name), "x,h\n0,1\n");
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out.csv"});
        std::remove(name.c_str());
    }
}

// The fault a commit by rename() has: a file, or a link, that appeared at
// the final name after it was tested would be replaced. It must stay as it
// is, the link's target untouched, and the output be dropped.
TEST_F(StagedFileTest, ANameThatAppearsBeforeTheCommitIsNeverReplaced) {
    const struct {
        const char* name;
        Planted planted;
    } cases[] = {
        {"file", Planted::File},
        {"dangling link", Planted::DanglingLink},
        {"link to a file", Planted::LinkToFile},
    };
    for (const Method& m : METHODS) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << m.name << ", " << c.name);
            const std::string name = folder + "/out.svg";
            const std::string target = folder + "/target";
            ASSERT_TRUE(stageAndWrite(name, m.method, "<svg/>"));
            switch (c.planted) {
                case Planted::File: writeText(name, "planted"); break;
                case Planted::DanglingLink: ASSERT_EQ(symlink("target", name.c_str()), 0); break;
                case Planted::LinkToFile:
                    writeText(target, "target");
                    ASSERT_EQ(symlink("target", name.c_str()), 0);
                    break;
            }
            int error = 0;
            EXPECT_EQ(commitStagedFile(staged, error), CommitOutcome::NameTaken);
            EXPECT_EQ(error, EEXIST);
            struct stat st;
            ASSERT_EQ(lstat(name.c_str(), &st), 0);
            switch (c.planted) {
                case Planted::File:
                    EXPECT_TRUE(S_ISREG(st.st_mode));
                    EXPECT_EQ(readFile(name), "planted");
                    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out.svg"});
                    break;
                case Planted::DanglingLink:
                    EXPECT_TRUE(S_ISLNK(st.st_mode));
                    EXPECT_NE(access(target.c_str(), F_OK), 0) << "the link was followed";
                    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out.svg"});
                    break;
                case Planted::LinkToFile:
                    EXPECT_TRUE(S_ISLNK(st.st_mode));
                    EXPECT_EQ(readFile(target), "target");
                    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"out.svg", "target"}));
                    break;
            }
            std::remove(name.c_str());
            std::remove(target.c_str());
        }
    }
}

TEST_F(StagedFileTest, TakenOrUnusableNamesAreRefusedAtTheStaging) {
    writeText(folder + "/taken.csv", "old");
    ASSERT_EQ(symlink("nowhere", (folder + "/dangling.csv").c_str()), 0);
    ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0755), 0);
    const struct {
        std::string name;
        CreateOutcome outcome;
        int error;  // the reason told of a refusal, 0 for none
    } cases[] = {
        {folder + "/taken.csv", CreateOutcome::NameTaken, 0},
        {folder + "/dangling.csv", CreateOutcome::NameTaken, 0},
        {folder + "/sub", CreateOutcome::CannotCreate, 0},
        {folder + "/sub/", CreateOutcome::CannotCreate, 0},
        {folder + "/missing/", CreateOutcome::CannotCreate, ENOENT},
        {folder + "/missing/out.csv", CreateOutcome::CannotCreate, ENOENT},
        {folder + "/taken.csv/out.csv", CreateOutcome::CannotCreate, ENOTDIR},
        {folder + "/" + std::string(256, 'x'), CreateOutcome::CannotCreate, ENAMETOOLONG},
        {"", CreateOutcome::CannotCreate, 0},
    };
    for (const Method& m : METHODS) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << m.name << ", " << c.name);
            errno = 0;
            EXPECT_EQ(stageNewFile(c.name.c_str(), staged, m.method), c.outcome);
            if (c.outcome == CreateOutcome::CannotCreate) {
                EXPECT_EQ(errno, c.error);
            }
            EXPECT_EQ(staged.file, nullptr);
        }
    }
    EXPECT_EQ(readFile(folder + "/taken.csv"), "old");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"dangling.csv", "sub", "taken.csv"}));
    EXPECT_TRUE(namesIn(folder + "/sub").empty());
}

// A final name of 255 bytes, the longest a file system takes: its
// temporary file needs no longer name.
TEST_F(StagedFileTest, TheLongestLegalNameWorks) {
    for (const Method& m : METHODS) {
        for (std::size_t length : {240u, 251u, 255u}) {
            SCOPED_TRACE(testing::Message() << m.name << ", " << length);
            const std::string last = std::string(length - 4, 'p') + ".csv";
            ASSERT_TRUE(stageAndWrite(folder + "/" + last, m.method, "x\n"));
            int error = 0;
            EXPECT_EQ(commitStagedFile(staged, error), CommitOutcome::Committed) << std::strerror(error);
            EXPECT_EQ(namesIn(folder), std::vector<std::string>{last});
            std::remove((folder + "/" + last).c_str());
        }
    }
}

TEST_F(StagedFileTest, FailedOrDiscardedOutputsLeaveNothing) {
    for (const Method& m : METHODS) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(stageAndWrite(folder + "/dropped.csv", m.method, "x\n"));
        discardStagedFile(staged);
        EXPECT_TRUE(namesIn(folder).empty());

        // A write that failed (here: to a stream opened for writing that
        // is made to report an error) is never committed.
        ASSERT_TRUE(stageAndWrite(folder + "/failed.csv", m.method, "x\n"));
        std::fgetc(staged.file);  // reading a write-only stream sets its error indicator
        ASSERT_TRUE(std::ferror(staged.file));
        int error = 0;
        EXPECT_EQ(commitStagedFile(staged, error), CommitOutcome::NotWritten);
        EXPECT_NE(error, 0);
        EXPECT_TRUE(namesIn(folder).empty());
    }
}

// A named temporary file is removed by the usual termination signals, and
// the program still ends by the signal.
TEST_F(StagedFileTest, TerminationSignalsRemoveTheTemporaryFile) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        SCOPED_TRACE(signal);
        const std::string name = folder + "/interrupted.csv";
        EXPECT_EXIT(
            {
                if (stageAndWrite(name, StagingMethod::NamedTemporary, "x\n") && staged.slot >= 0 &&
                    access(staged.temporaryName, F_OK) == 0) {
                    std::raise(signal);
                }
                std::_Exit(0);
            },
            testing::KilledBySignal(signal), "");
        EXPECT_TRUE(namesIn(folder).empty());
    }
}

TEST(SameFileName, NamesOfOneFile) {
    const std::string folder = makeTempFolder();
    ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink("sub", (folder + "/alias").c_str()), 0);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {"out.csv", "out.csv", true},
        {"out.csv", "./out.csv", true},
        {"out.csv", "sub/../out.csv", true},
        {"out.csv", folder + "/out.csv", true},
        {"sub/out.csv", "alias/out.csv", true},
        {"sub/out.csv", ".//sub/./out.csv", true},
        {"out.csv", "out.svg", false},
        {"out.csv", "OUT.csv", false},
        {"out.csv", "sub/out.csv", false},
        {"out.csv", "out.csv/", false},
        // A folder that does not exist is compared as text.
        {"missing/out.csv", "missing/out.csv", true},
        {"missing/out.csv", "./missing/out.csv", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " | " + c.b);
        EXPECT_EQ(sameFileName(c.a.c_str(), c.b.c_str()), c.same);
        EXPECT_EQ(sameFileName(c.b.c_str(), c.a.c_str()), c.same);
    }
    ASSERT_EQ(chdir(previous), 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
