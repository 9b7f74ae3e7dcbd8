// Saves that do not land, and files that are no table, through the game's own name entry: the
// player is told in a box owned by the window, naming the table and why; the table on disk stays
// byte for byte as it was, and nothing is left or made beside it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell.h"
#include "platform/file_store.h"
#include "platform/headless/headless_host.h"
#include "score_files.h"
#include "scores/enter_high_score.h"
#include "scores/name_dialog.h"
#include "scores/score_file.h"
#include "scores/show_high_scores.h"
#include "support/game_test.h"

namespace fs = std::filesystem;
namespace hl = platform::headless;
using platform::StoreCall;
using scores_test::ReadBytes;
using scores_test::TableBytes;
using scores_test::TemporaryFiles;
using scores_test::WriteBytes;

namespace {

const std::string kOld = TableBytes({{"OLD", "500"}, {"TWO", "400"}});

std::string Told(const std::string& reason) {
    return "The high-score table scores.dat could not be saved: " + reason + ".";
}

// The files of a folder, names only, sorted.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SaveFailureTest : public testing::Test {
protected:
    void SetUp() override {
        zentrix_test::StartGame();
        nameBuffer[0] = '\0';
    }
    void TearDown() override { platform::SetStoreFault(nullptr); }
    // Ends a game with the score and the name typed; the boxes it showed.
    std::vector<hl::ShownBox> Enter(std::int32_t score, const std::string& name) {
        const std::size_t before = hl::Boxes().size();
        hl::ScriptNameDialog({name});
        EnterHighScore(score, gameWindow);
        EXPECT_FALSE(hl::InStoredFileTurn());
        return {hl::Boxes().begin() + static_cast<std::ptrdiff_t>(before), hl::Boxes().end()};
    }
    // The one box a failed save shows: owned by the window, outside any turn; its text.
    std::string ToldOnce(std::int32_t score, const std::string& name) {
        const std::vector<hl::ShownBox> boxes = Enter(score, name);
        if (boxes.size() != 1) return "boxes: " + std::to_string(boxes.size());
        EXPECT_EQ(boxes[0].owner, gameWindow);
        EXPECT_FALSE(boxes[0].inStoredFileTurn);
        EXPECT_EQ(boxes[0].caption, kSaveFailureCaption);
        return boxes[0].text;
    }
    zentrix_test::RunFolder folder{false};
};

// The call to fail, the error, and where (a part of the file's name).
struct Injected {
    const char* what;
    StoreCall call;
    int error;
    const char* file;
    const char* reason;
};
Injected injected;

int Inject(StoreCall call, const char* file) {
    return call == injected.call && std::strstr(file, injected.file) != nullptr ? injected.error
                                                                                : 0;
}

}  // namespace

class InjectedFailure : public SaveFailureTest, public testing::WithParamInterface<Injected> {};

TEST_P(InjectedFailure, IsToldAndLeavesTheTableAsItWas) {
    WriteBytes(kScoreFileName, kOld);
    injected = GetParam();
    platform::SetStoreFault(Inject);
    EXPECT_EQ(ToldOnce(450, "NEW"), Told(GetParam().reason));
    platform::SetStoreFault(nullptr);
    EXPECT_EQ(ReadBytes(kScoreFileName), kOld);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(kDamagedScoreFileName));
    // The next save lands, and tells nothing.
    EXPECT_TRUE(Enter(450, "NEW").empty());
    EXPECT_EQ(ReadBytes(kScoreFileName),
              TableBytes({{"OLD", "500"}, {"NEW", "450"}, {"TWO", "400"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, InjectedFailure,
    testing::Values(
        Injected{"folder_read_only", StoreCall::Create, EACCES, ".tmp", "the folder is read-only"},
        Injected{"disk_read_only", StoreCall::Create, EROFS, ".tmp", "the disk is read-only"},
        Injected{"disk_full_at_create", StoreCall::Create, ENOSPC, ".tmp", "the disk is full"},
        Injected{"disk_full_at_write", StoreCall::Write, ENOSPC, ".tmp", "the disk is full"},
        Injected{"quota_at_write", StoreCall::Write, EDQUOT, ".tmp", "the disk is full"},
        Injected{"write", StoreCall::Write, EIO, ".tmp", "writing it to the disk failed"},
        Injected{"flush", StoreCall::Flush, EIO, ".tmp", "writing it to the disk failed"},
        Injected{"rename", StoreCall::Rename, EIO, "scores.dat", "writing it to the disk failed"},
        Injected{"rename_busy", StoreCall::Rename, EBUSY, "scores.dat",
                 "writing it to the disk failed"},
        // A lock file that is there, on a file system that cannot lock (some network ones).
        Injected{"no_locks", StoreCall::Lock, ENOLCK, ".lock",
                 "the system refused to lock its lock file scores.dat.lock"}),
    [](const testing::TestParamInfo<Injected>& info) { return std::string(info.param.what); });

TEST_F(SaveFailureTest, AWriteTheHostCouldNotKeepIsTold) {
    WriteBytes(kScoreFileName, kOld);
    hl::RefuseToKeepFiles(true);
    EXPECT_EQ(ToldOnce(450, "NEW"), Told("the browser did not keep it"));
    EXPECT_EQ(hl::KeptFileTurns(), 1);
}

TEST_F(SaveFailureTest, AFullDiskIsToldAndTheTableStaysAsItWas) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
    fs::create_directory("disk");
    if (::mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs here: " << std::strerror(errno);
    fs::current_path("disk");
    WriteBytes(kScoreFileName, kOld);
    // The rest of the disk filled by another program.
    {
        const int fd = ::open("filler", O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    const std::string told = ToldOnce(450, "NEW");
    const auto table = ReadBytes(kScoreFileName);
    const auto temporaries = TemporaryFiles();
    fs::current_path("..");
    ::umount("disk");
    EXPECT_EQ(told, Told("the disk is full"));
    EXPECT_EQ(table, kOld);
    EXPECT_EQ(temporaries, std::vector<std::string>{});
}

// Where the damaged table's copy cannot be made, the table is not replaced: nothing unread is
// lost, and the player hears why.
TEST_F(SaveFailureTest, ADamagedTableWhoseCopyCannotBeMadeIsNotReplaced) {
    const std::string damaged = kOld + "\r\n" + std::string(60, 'L') + "\r\n300";
    const std::string reason =
        "the copy of its damaged part, " + kDamagedScoreFileName + ", could not be made (";
    WriteBytes(kScoreFileName, damaged);

    fs::create_directory(kDamagedScoreFileName);
    EXPECT_EQ(ToldOnce(450, "NEW"), Told(reason + "it is a folder or a device, not a file)"));
    EXPECT_EQ(ReadBytes(kScoreFileName), damaged);
    fs::remove(kDamagedScoreFileName);

    injected = {"", StoreCall::Write, ENOSPC, ".bad.", ""};
    platform::SetStoreFault(Inject);
    EXPECT_EQ(ToldOnce(450, "NEW"), Told(reason + "the disk is full)"));
    platform::SetStoreFault(nullptr);
    EXPECT_EQ(ReadBytes(kScoreFileName), damaged);
    EXPECT_FALSE(fs::exists(kDamagedScoreFileName));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});

    // Once it can be made, the save goes through.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Enter(450, "NEW").empty());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(kDamagedScoreFileName), damaged);
    EXPECT_EQ(ReadBytes(kScoreFileName),
              TableBytes({{"OLD", "500"}, {"NEW", "450"}, {"TWO", "400"}}));
}

TEST_F(SaveFailureTest, AHugeDamagedTableIsKeptByWhatWasReadOfIt) {
    // 2 GB of a file the game never reads past its first bytes: sparse, so it costs no disk.
    const std::string start = kOld + "\r\n" + std::string(5000, 'J');
    WriteBytes(kScoreFileName, start);
    fs::resize_file(kScoreFileName, std::uintmax_t{2} << 30);
    const auto began = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Enter(450, "NEW").empty());
    testing::internal::GetCapturedStderr();
    const auto took = std::chrono::steady_clock::now() - began;
    std::printf("a save over a 2 GB damaged table took %.1f ms\n",
                std::chrono::duration<double, std::milli>(took).count());
    EXPECT_EQ(ReadBytes(kScoreFileName),
              TableBytes({{"OLD", "500"}, {"NEW", "450"}, {"TWO", "400"}}));
    EXPECT_EQ(ReadBytes(kDamagedScoreFileName), start.substr(0, kScoreReadLimit));
}

TEST_F(SaveFailureTest, ANameHoldingANulByteKeepsTheTablesBytes) {
    const std::string bytes = std::string("AB\0CD\r\n500\r\nANN\r\n400", 20);
    WriteBytes(kScoreFileName, bytes);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Enter(450, "NEW").empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find(kDamagedScoreFileName), std::string::npos);
    EXPECT_EQ(ReadBytes(kDamagedScoreFileName), bytes);
    EXPECT_EQ(ReadBytes(kScoreFileName),
              TableBytes({{"AB", "500"}, {"NEW", "450"}, {"ANN", "400"}}));
}

namespace {

struct NoTableCase {
    const char* what;
    void (*make)();  // makes scores.dat, in the run folder; "elsewhere" is another folder
};

}  // namespace

class NoTable : public SaveFailureTest, public testing::WithParamInterface<NoTableCase> {};

// A FIFO, a device or a folder is never read as a table nor saved into, and nothing (no lock,
// no temporary file, no copy) is made beside it or beside the file a link names, as root too.
TEST_P(NoTable, IsNeverReadNorSavedIntoAndNothingIsMadeBesideIt) {
    fs::create_directory("elsewhere");
    GetParam().make();
    const auto here = FilesIn(".");
    const auto there = FilesIn("elsewhere");
    const bool devNullLock = fs::exists("/dev/null.lock");
    ShowHighScores();
    ASSERT_EQ(hl::Boxes().size(), 1u);
    EXPECT_EQ(hl::Boxes()[0].text, kNoScoresText);
    EXPECT_EQ(ToldOnce(7, "ACE"), Told("it is a folder or a device, not a file"));
    EXPECT_EQ(FilesIn("."), here);
    EXPECT_EQ(FilesIn("elsewhere"), there);
    EXPECT_EQ(fs::exists("/dev/null.lock"), devNullLock);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NoTable,
    testing::Values(
        NoTableCase{"fifo", [] { ASSERT_EQ(::mkfifo(kScoreFileName, 0644), 0); }},
        NoTableCase{"link_to_a_fifo_elsewhere",
                    [] {
                        ASSERT_EQ(::mkfifo("elsewhere/pipe", 0644), 0);
                        fs::create_symlink("elsewhere/pipe", kScoreFileName);
                    }},
        NoTableCase{"link_to_dev_null", [] { fs::create_symlink("/dev/null", kScoreFileName); }},
        NoTableCase{"link_to_dev_zero", [] { fs::create_symlink("/dev/zero", kScoreFileName); }},
        NoTableCase{"folder",
                    [] {
                        fs::create_directory(kScoreFileName);
                        WriteBytes(fs::path(kScoreFileName) / "inside", "x");
                    }},
        NoTableCase{"link_to_a_folder_elsewhere",
                    [] {
                        fs::create_directory("elsewhere/folder");
                        fs::create_symlink("elsewhere/folder", kScoreFileName);
                    }}),
    [](const testing::TestParamInfo<NoTableCase>& info) { return std::string(info.param.what); });

TEST_F(SaveFailureTest, AChainOfLinksThroughOtherFoldersIsFollowedToTheTable) {
    // scores.dat -> a/one -> ../b/two (relative to a/) -> /abs/c/table.dat
    for (const char* name : {"a", "b", "c"}) fs::create_directory(name);
    WriteBytes("c/table.dat", kOld);
    fs::create_symlink(fs::absolute("c/table.dat"), "b/two");
    fs::create_symlink("../b/two", "a/one");
    fs::create_symlink("a/one", kScoreFileName);
    EXPECT_TRUE(Enter(450, "NEW").empty());
    EXPECT_EQ(ReadBytes("c/table.dat"),
              TableBytes({{"OLD", "500"}, {"NEW", "450"}, {"TWO", "400"}}));
    EXPECT_TRUE(fs::is_symlink(kScoreFileName) && fs::is_symlink("a/one") &&
                fs::is_symlink("b/two"));
    EXPECT_EQ(FilesIn("c"), (std::vector<std::string>{"table.dat", "table.dat.lock"}));
    EXPECT_EQ(FilesIn("a"), std::vector<std::string>{"one"});
    EXPECT_EQ(FilesIn("b"), std::vector<std::string>{"two"});
}

namespace {

std::string lastTemporary;
void RecordTemporary(platform::StoreStep step, const char* detail) {
    if (step == platform::StoreStep::TemporaryWritten) lastTemporary = detail;
}

}  // namespace

TEST_F(SaveFailureTest, ATemporaryNameAnotherProcessTookIsLeftToIt) {
    WriteBytes(kScoreFileName, kOld);
    platform::SetStoreProbe(RecordTemporary);
    EXPECT_TRUE(Enter(1, "ONE").empty());
    // The names the next saves of this process would take ("scores.dat.PID.N.tmp"), taken.
    const std::size_t dot = lastTemporary.rfind('.', lastTemporary.size() - 5);
    ASSERT_NE(dot, std::string::npos) << lastTemporary;
    const std::string stem = lastTemporary.substr(0, dot + 1);
    const unsigned next = static_cast<unsigned>(std::stoul(lastTemporary.substr(dot + 1))) + 1;
    std::vector<std::string> taken;
    for (unsigned n = next; n < next + 3; ++n) {
        taken.push_back(stem + std::to_string(n) + ".tmp");
        WriteBytes(taken.back(), "another program's");
    }
    EXPECT_TRUE(Enter(2, "TWO").empty());
    platform::SetStoreProbe(nullptr);
    EXPECT_EQ(lastTemporary, stem + std::to_string(next + 3) + ".tmp");
    EXPECT_EQ(ReadBytes(kScoreFileName),
              TableBytes({{"OLD", "500"}, {"TWO", "400"}, {"TWO", "2"}, {"ONE", "1"}}));
    for (const std::string& name : taken) EXPECT_EQ(ReadBytes(name), "another program's");
}

TEST_F(SaveFailureTest, AFullTableOfTheLongestNamesAndScoresIsReadWhole) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 10; ++i)
        entries.emplace_back(std::string(kNameLimit, static_cast<char>('A' + i)),
                             i < 9 ? "2147483647" : "-2147483648");
    WriteBytes(kScoreFileName, TableBytes(entries));
    const ScoreFile file = ReadScoreFile(kScoreFileName);
    EXPECT_EQ(file.state, ScoreFileState::Whole);
    ASSERT_EQ(file.table.size(), 10u);
    // A new entry that places drops the lowest; nothing is taken for damage.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Enter(-5, std::string(kNameLimit, 'Z')).empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    entries.back() = {std::string(kNameLimit, 'Z'), "-5"};
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes(entries));
    EXPECT_FALSE(fs::exists(kDamagedScoreFileName));
}

// One game of a player whom players_check.sh makes with setpriv (a user who is not root, in the
// groups it gives), in the folder it starts in: ends with ZENTRIX_PLAYER_SCORE, enters
// ZENTRIX_PLAYER_NAME, and prints each box it shows as "box: TEXT". Skipped without them.
TEST(PlayerStep, EntersTheScoreItsEnvironmentGives) {
    const char* name = std::getenv("ZENTRIX_PLAYER_NAME");
    const char* score = std::getenv("ZENTRIX_PLAYER_SCORE");
    if (name == nullptr || score == nullptr) GTEST_SKIP() << "run by players_check.sh";
    zentrix_test::StartGame();
    hl::ScriptNameDialog({name});
    EnterHighScore(std::atoi(score), gameWindow);
    EXPECT_EQ(hl::NameDialogsShown(), 1);
    for (const hl::ShownBox& box : hl::Boxes()) {
        EXPECT_EQ(box.owner, gameWindow);
        std::printf("box: %s\n", box.text.c_str());
    }
}
