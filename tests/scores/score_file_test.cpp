#include "scores/score_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "score_files.h"
#include "support/game_test.h"

namespace fs = std::filesystem;
using scores_test::ReadBytes;
using scores_test::WriteBytes;

namespace {

const ScoreTable kTable{{"BOB", "120"}, {"ANN", "57"}};
const std::string kTableBytes = "BOB\r\n120\r\nANN\r\n57";
const std::string kOldBytes = "OLD\r\n999\r\n";  // not as the game writes it, to tell it apart

}  // namespace

TEST(SaveScoreFile, WritesExactlyTheTableAndLeavesNoTemporaryFile) {
    zentrix_test::RunFolder folder(false);
    ASSERT_TRUE(SaveScoreFile(kScoreFileName, kTable));
    EXPECT_EQ(ReadBytes(kScoreFileName), kTableBytes);
    EXPECT_FALSE(fs::exists(TemporaryScoreFile(kScoreFileName)));
    EXPECT_EQ(TemporaryScoreFile(kScoreFileName), fs::path("scores.dat.tmp"));
}

TEST(SaveScoreFile, ReplacesTheOldTable) {
    zentrix_test::RunFolder folder(false);
    WriteBytes(kScoreFileName, kOldBytes);
    ASSERT_TRUE(SaveScoreFile(kScoreFileName, kTable));
    EXPECT_EQ(ReadBytes(kScoreFileName), kTableBytes);
    EXPECT_FALSE(fs::exists(TemporaryScoreFile(kScoreFileName)));
}

TEST(SaveScoreFile, ReplacesALeftoverTemporaryFileAndNeverWritesThroughALink) {
    zentrix_test::RunFolder folder(false);
    WriteBytes(kScoreFileName, kOldBytes);
    WriteBytes("elsewhere", "keep me");
    fs::create_symlink("elsewhere", TemporaryScoreFile(kScoreFileName));
    ASSERT_TRUE(SaveScoreFile(kScoreFileName, kTable));
    EXPECT_EQ(ReadBytes(kScoreFileName), kTableBytes);
    EXPECT_EQ(ReadBytes("elsewhere"), "keep me");
    EXPECT_FALSE(fs::is_symlink(kScoreFileName));

    WriteBytes(TemporaryScoreFile(kScoreFileName), "half a table\r\n");
    ASSERT_TRUE(SaveScoreFile(kScoreFileName, {{"ACE", "5"}}));
    EXPECT_EQ(ReadBytes(kScoreFileName), "ACE\r\n5");
}

TEST(SaveScoreFile, ADirectoryNamedLikeTheTemporaryFileLeavesTheOldTable) {
    zentrix_test::RunFolder folder(false);
    WriteBytes(kScoreFileName, kOldBytes);
    fs::create_directory(TemporaryScoreFile(kScoreFileName));
    EXPECT_FALSE(SaveScoreFile(kScoreFileName, kTable));
    EXPECT_EQ(ReadBytes(kScoreFileName), kOldBytes);
    // Not ours, so not removed.
    EXPECT_TRUE(fs::is_directory(TemporaryScoreFile(kScoreFileName)));
}

TEST(SaveScoreFile, ADirectoryNamedScoresDatIsLeftAsItWas) {
    zentrix_test::RunFolder folder(false);
    fs::create_directory(kScoreFileName);
    WriteBytes(fs::path(kScoreFileName) / "inside", "x");
    EXPECT_FALSE(SaveScoreFile(kScoreFileName, kTable));
    EXPECT_TRUE(fs::is_directory(kScoreFileName));
    EXPECT_EQ(ReadBytes(fs::path(kScoreFileName) / "inside"), "x");
    EXPECT_FALSE(fs::exists(TemporaryScoreFile(kScoreFileName)));
}

TEST(SaveScoreFile, AWriteThatFailsLeavesTheOldTable) {
    zentrix_test::RunFolder folder(false);
    WriteBytes(kScoreFileName, kOldBytes);
    // A file size limit makes the write fail part way, as a full disk does; root is held to it
    // too. The signal the system sends with it is ignored, so the write reports the failure.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool savedOk = SaveScoreFile(kScoreFileName, kTable);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(savedOk);
    EXPECT_EQ(ReadBytes(kScoreFileName), kOldBytes);
    EXPECT_FALSE(fs::exists(TemporaryScoreFile(kScoreFileName)));
}

TEST(SaveScoreFile, AReadOnlyFolderLeavesTheOldTable) {
    zentrix_test::RunFolder folder(false);
    WriteBytes(kScoreFileName, kOldBytes);
    fs::permissions(".", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const bool writable = ::access(".", W_OK) == 0;  // root writes anyway
    const bool savedOk = writable ? false : SaveScoreFile(kScoreFileName, kTable);
    fs::permissions(".", fs::perms::owner_write, fs::perm_options::add);
    if (writable) GTEST_SKIP() << "this user writes into read-only folders";
    EXPECT_FALSE(savedOk);
    EXPECT_EQ(ReadBytes(kScoreFileName), kOldBytes);
    EXPECT_FALSE(fs::exists(TemporaryScoreFile(kScoreFileName)));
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
    EXPECT_EQ(LoadScoreFile(kScoreFileName), (ScoreTable{{"BOB\r", "120\r"}, {"ANN\r", "57"}}));
}
