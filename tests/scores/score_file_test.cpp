/*
 * Saves and loads the score table as real files and compares the bytes on disk afterwards. Each
 * test makes a RunFolder first and then uses relative names, so the file, its damaged copy and the
 * temporary files are all looked for in the current folder. The save tests plant old bytes or an
 * obstacle, call SaveScoreFile, and check both its result and what is left behind. The load tests
 * write bytes and check the entries and the ScoreFileState that come back.
 */
#include "scores/score_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "score_files.h"
#include "support/game_test.h"

namespace fs = std::filesystem;
using scores_test::ReadBytes;
using scores_test::TemporaryFiles;
using scores_test::WriteBytes;

namespace {

const ScoreTable kTable{{"BOB", "120"}, {"ANN", "57"}};
// These are the bytes of kTable, so the two must change together. The last score has no line end,
// which makes 17 bytes.
const std::string kTableBytes = "BOB\r\n120\r\nANN\r\n57";
const std::string kOldBytes = "OLD\r\n999\r\n";  // not as the game writes it, to tell it apart

}  // namespace

TEST(SaveScoreFile, WritesExactlyTheTableAndLeavesNoTemporaryFile) {
    zentrix_test::RunFolder folder(false);
    ASSERT_TRUE(SaveScoreFile(kScoreFileName, kTable));
    // ReadBytes gives an optional, so a file that cannot be read compares unequal and fails here.
    EXPECT_EQ(ReadBytes(kScoreFileName), kTableBytes);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST(SaveScoreFile, ReplacesTheOldTable) {
    zentrix_test::RunFolder folder(false);
    WriteBytes(kScoreFileName, kOldBytes);
    ASSERT_TRUE(SaveScoreFile(kScoreFileName, kTable));
    EXPECT_EQ(ReadBytes(kScoreFileName), kTableBytes);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    // Without the third argument, replacing a table leaves no damaged copy.
    EXPECT_FALSE(fs::exists(kDamagedScoreFileName));
}

TEST(SaveScoreFile, LeavesOtherSavesTemporaryFilesAlone) {
    zentrix_test::RunFolder folder(false);
    WriteBytes(kScoreFileName, kOldBytes);
    // What an older game, or another game in the middle of its save, left beside the table.
    WriteBytes("elsewhere", "keep me");
    // Opening this name for writing would follow the link and overwrite its target, so both the
    // link and the bytes of "elsewhere" are checked below.
    fs::create_symlink("elsewhere", "scores.dat.tmp");
    WriteBytes("scores.dat.1.0.tmp", "half a table\r\n");
    ASSERT_TRUE(SaveScoreFile(kScoreFileName, kTable));
    EXPECT_EQ(ReadBytes(kScoreFileName), kTableBytes);
    EXPECT_EQ(ReadBytes("elsewhere"), "keep me");
    EXPECT_TRUE(fs::is_symlink("scores.dat.tmp"));
    EXPECT_EQ(ReadBytes("scores.dat.1.0.tmp"), "half a table\r\n");
    // Two are the ones planted above; a temporary file left by the save itself would make three.
    EXPECT_EQ(TemporaryFiles().size(), 2u);
}

TEST(SaveScoreFile, KeepsTheOldBytesWhenAsked) {
    zentrix_test::RunFolder folder(false);
    WriteBytes(kScoreFileName, kOldBytes);
    WriteBytes(kDamagedScoreFileName, "an older damaged table");
    // The third argument points to the bytes to keep. They replace an earlier damaged copy, not
    // only fill an empty place.
    ASSERT_TRUE(SaveScoreFile(kScoreFileName, kTable, &kOldBytes));
    EXPECT_EQ(ReadBytes(kScoreFileName), kTableBytes);
    EXPECT_EQ(ReadBytes(kDamagedScoreFileName), kOldBytes);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST(SaveScoreFile, ADirectoryNamedScoresDatIsLeftAsItWas) {
    zentrix_test::RunFolder folder(false);
    fs::create_directory(kScoreFileName);
    // The file inside makes the directory non-empty, and shows afterwards that its content was not
    // touched.
    WriteBytes(fs::path(kScoreFileName) / "inside", "x");
    EXPECT_FALSE(SaveScoreFile(kScoreFileName, kTable));
    EXPECT_TRUE(fs::is_directory(kScoreFileName));
    EXPECT_EQ(ReadBytes(fs::path(kScoreFileName) / "inside"), "x");
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST(SaveScoreFile, AWriteThatFailsLeavesTheOldTable) {
    zentrix_test::RunFolder folder(false);
    WriteBytes(kScoreFileName, kOldBytes);
    // A file size limit makes the write fail part way, as a full disk does; root is held to it
    // too. The signal the system sends with it is ignored, so the write reports the failure.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process, which would take the whole test run with it.
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, because a process without privileges may raise it again up
    // to the unchanged hard limit. Eight bytes is less than the 17 of the new table, so the write
    // cannot finish.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool savedOk = SaveScoreFile(kScoreFileName, kTable);
    // The limit holds for the whole process, so it is lifted before any check can write output.
    // The signal handler comes back after it; in the other order a write past the limit could
    // still end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(savedOk);
    EXPECT_EQ(ReadBytes(kScoreFileName), kOldBytes);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST(SaveScoreFile, AReadOnlyFolderLeavesTheOldTable) {
    zentrix_test::RunFolder folder(false);
    WriteBytes(kScoreFileName, kOldBytes);
    // A folder without write permission refuses new, renamed and removed names, but scores.dat
    // keeps its own mode. A save that wrote straight into the old file would therefore still
    // succeed and be caught below.
    fs::permissions(".", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const bool writable = ::access(".", W_OK) == 0;  // root writes anyway
    const bool savedOk = writable ? false : SaveScoreFile(kScoreFileName, kTable);
    // Write permission returns before the skip and the checks, since either may leave the test,
    // and files in the folder could not be removed without it.
    fs::permissions(".", fs::perms::owner_write, fs::perm_options::add);
    if (writable) GTEST_SKIP() << "this user writes into read-only folders";
    EXPECT_FALSE(savedOk);
    EXPECT_EQ(ReadBytes(kScoreFileName), kOldBytes);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST(LoadScoreFile, GivesNoEntriesForAMissingFileOrADirectory) {
    zentrix_test::RunFolder folder(false);
    EXPECT_TRUE(LoadScoreFile(kScoreFileName).empty());
    fs::create_directory(kScoreFileName);
    EXPECT_TRUE(LoadScoreFile(kScoreFileName).empty());
}

TEST(LoadScoreFile, ReadsTheTableInBinaryMode) {
    zentrix_test::RunFolder folder(false);
    WriteBytes(kScoreFileName, kTableBytes);
    // Lines are split at the line feed alone, so the carriage return stays in the entry. Only "57"
    // lacks one, as no line end follows it.
    EXPECT_EQ(LoadScoreFile(kScoreFileName), (ScoreTable{{"BOB\r", "120\r"}, {"ANN\r", "57"}}));
}

namespace {

struct StateCase {
    const char* what;
    std::string bytes;
    ScoreFileState state;
    std::size_t entries;
};

// The line end goes between entries and not after the last: Entries(2) is "N\r\n1\r\nN\r\n1".
std::string Entries(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += (i > 0 ? "\r\n" : "") + std::string("N\r\n") + "1";
    return bytes;
}

}  // namespace

class ReadScoreFileCase : public testing::TestWithParam<StateCase> {};

TEST_P(ReadScoreFileCase, TellsATableReadWholeFromOneReadInPart) {
    zentrix_test::RunFolder folder(false);
    WriteBytes(kScoreFileName, GetParam().bytes);
    // A damaged file still gives the entries read before the damage, so state and count are
    // checked separately.
    const ScoreFile file = ReadScoreFile(kScoreFileName);
    EXPECT_EQ(file.state, GetParam().state);
    EXPECT_EQ(file.table.size(), GetParam().entries);
}

// A name line holds at most 45 characters and its carriage return. In "long name" the 46 X's stop
// the reading after BOB, so ANN is not counted either. "eleven" fills the table with ten and has
// bytes left over, while a single line end after the tenth entry does no harm.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadScoreFileCase,
    testing::Values(
        StateCase{"empty", "", ScoreFileState::Whole, 0},
        StateCase{"two", kTableBytes, ScoreFileState::Whole, 2},
        StateCase{"ten", Entries(10), ScoreFileState::Whole, 10},
        StateCase{"ten and a line end", Entries(10) + "\r\n", ScoreFileState::Whole, 10},
        StateCase{"line end", kTableBytes + "\r\n", ScoreFileState::Whole, 2},
        StateCase{"eleven", Entries(11), ScoreFileState::Damaged, 10},
        StateCase{"long name", "BOB\r\n1\r\n" + std::string(46, 'X') + "\r\n2\r\nANN\r\n3",
                  ScoreFileState::Damaged, 1},
        StateCase{"name alone", kTableBytes + "\r\nCAT", ScoreFileState::Damaged, 2},
        StateCase{"long file", kTableBytes + "\r\n" + std::string(1 << 16, ' '),
                  ScoreFileState::Damaged, 2}),
    [](const testing::TestParamInfo<StateCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, and each must be
        // unique in the suite: "name alone" becomes "name_alone".
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(ReadScoreFile, TellsAMissingFileFromOneThatCannotBeRead) {
    zentrix_test::RunFolder folder(false);
    EXPECT_EQ(ReadScoreFile(kScoreFileName).state, ScoreFileState::Missing);
    // A link whose target does not exist counts as a missing file, not as an unreadable one.
    fs::create_symlink("nowhere", kScoreFileName);
    EXPECT_EQ(ReadScoreFile(kScoreFileName).state, ScoreFileState::Missing);
    // This removes the link itself, which must go before a directory can take the name.
    fs::remove(kScoreFileName);
    fs::create_directory(kScoreFileName);
    EXPECT_EQ(ReadScoreFile(kScoreFileName).state, ScoreFileState::Unreadable);
}
