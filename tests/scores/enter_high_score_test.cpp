#include "scores/enter_high_score.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "platform/file_store.h"
#include "platform/headless/headless_host.h"
#include "score_files.h"
#include "scores/name_dialog.h"
#include "scores/score_file.h"
#include "support/game_test.h"

namespace fs = std::filesystem;
namespace hl = platform::headless;
using scores_test::ReadBytes;
using scores_test::TableBytes;
using scores_test::TemporaryFiles;
using scores_test::WriteBytes;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A game window on the headless host, in a folder of its own.
class EnterHighScoreTest : public testing::Test {
protected:
    // The folder member is constructed before SetUp runs, so the game already starts inside it.
    void SetUp() override {
        zentrix_test::StartGame();
        // The name buffer outlives a test, and its content is entered when no dialog answer is
        // accepted; clearing it keeps one test's name out of the next.
        nameBuffer[0] = '\0';
    }
    // Enters the score with these answers to the dialog.
    void Enter(std::int32_t score, std::vector<std::string> answers) {
        // The answers must be in place first, because the dialog takes them while EnterHighScore
        // is running. An empty list stands for a dialog that cannot be shown.
        hl::ScriptNameDialog(std::move(answers));
        EnterHighScore(score, gameWindow);
    }
    zentrix_test::RunFolder folder{false};
};

// Names the entries by position, so {500, 300} gives A with 500 and B with 300. Nothing is sorted
// here: callers list the scores from highest to lowest, as a table holds them.
Entries Numbered(const std::vector<int>& scores) {
    Entries entries;
    for (std::size_t i = 0; i < scores.size(); ++i)
        entries.emplace_back(std::string(1, static_cast<char>('A' + i)), std::to_string(scores[i]));
    return entries;
}

}  // namespace

TEST_F(EnterHighScoreTest, WithoutAFileEvenAScoreOfZeroIsTheOnlyEntry) {
    Enter(0, {"ACE"});
    EXPECT_EQ(hl::NameDialogsShown(), 1);
    // The whole layout in small: the name, a carriage return and line feed, the score, and no line
    // end after the last score.
    EXPECT_EQ(ReadBytes(kScoreFileName), "ACE\r\n0");
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST_F(EnterHighScoreTest, AnEqualScoreGoesAfterTheOlderOnes) {
    WriteBytes(kScoreFileName, TableBytes(Numbered({500, 300, 300, 100})));
    // 300 ties with B and C, so it takes fourth place, ahead of D's 100.
    Enter(300, {"NEW"});
    EXPECT_EQ(ReadBytes(kScoreFileName),
              TableBytes({{"A", "500"}, {"B", "300"}, {"C", "300"}, {"NEW", "300"}, {"D", "100"}}));
}

TEST_F(EnterHighScoreTest, ANewBestGoesFirstAndMovesTheOthersDown) {
    WriteBytes(kScoreFileName, TableBytes(Numbered({500, 300, 100})));
    Enter(501, {"TOP"});
    EXPECT_EQ(ReadBytes(kScoreFileName),
              TableBytes({{"TOP", "501"}, {"A", "500"}, {"B", "300"}, {"C", "100"}}));
}

TEST_F(EnterHighScoreTest, AScoreThatBeatsNoneGoesLastWhileThereIsRoom) {
    WriteBytes(kScoreFileName, TableBytes(Numbered({500, 300})));
    // A negative score ranks like any other number; with two of ten places taken it is still
    // entered.
    Enter(-7, {"LOW"});
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes({{"A", "500"}, {"B", "300"}, {"LOW", "-7"}}));
}

TEST_F(EnterHighScoreTest, AFullTableItDoesNotBeatIsLeftUntouchedWithoutADialog) {
    // A line end after the last score: a rewrite would show.
    const std::string bytes =
        TableBytes(Numbered({90, 80, 70, 60, 50, 49, 48, 47, 46, 40})) + "\r\n";
    WriteBytes(kScoreFileName, bytes);
    const auto written = fs::last_write_time(kScoreFileName);
    // 40 ties with the tenth entry, and a tie ranks behind the older score, so this one would come
    // eleventh.
    Enter(40, {"NOT"});
    EXPECT_EQ(hl::NameDialogsShown(), 0);
    EXPECT_EQ(ReadBytes(kScoreFileName), bytes);
    EXPECT_EQ(fs::last_write_time(kScoreFileName), written);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST_F(EnterHighScoreTest, AFullTableItBeatsLosesItsLowestEntry) {
    WriteBytes(kScoreFileName, TableBytes(Numbered({90, 80, 70, 60, 50, 49, 48, 47, 46, 40})));
    // 41 beats only J's 40, so J drops out and the new entry takes tenth place.
    Enter(41, {"NEW"});
    Entries expected = Numbered({90, 80, 70, 60, 50, 49, 48, 47, 46});
    expected.emplace_back("NEW", "41");
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes(expected));
}

// A host whose folder lives in memory is told once the new table is on file, and only then.
TEST_F(EnterHighScoreTest, TheHostKeepsTheNewTableOnceItIsWritten) {
    std::string keptBytes;
    hl::OnKeepWrittenFiles([&] { keptBytes = ReadBytes(kScoreFileName).value_or(""); });
    Enter(7, {"ACE"});
    EXPECT_EQ(hl::KeptFileTurns(), 1);
    EXPECT_EQ(keptBytes, "ACE\r\n7");
    // Two turns at the file, the look for a place and the save, and none open over the dialog.
    EXPECT_EQ(hl::StoredFileTurns(), 2);
    EXPECT_FALSE(hl::InStoredFileTurn());

    // A score that places nowhere writes nothing, so there is nothing to keep.
    WriteBytes(kScoreFileName, TableBytes(Numbered({90, 80, 70, 60, 50, 49, 48, 47, 46, 40})));
    Enter(40, {"NOT"});
    EXPECT_EQ(hl::KeptFileTurns(), 1);
}

TEST_F(EnterHighScoreTest, TheDialogStaysOpenUntilANameWithALetterComes) {
    // Three answers go to one dialog: the empty and blank ones are refused, and the accepted name
    // keeps its surrounding spaces.
    Enter(12, {"", "   ", " A "});
    EXPECT_EQ(hl::NameDialogsShown(), 1);
    EXPECT_EQ(ReadBytes(kScoreFileName), " A \r\n12");
}

TEST_F(EnterHighScoreTest, ADialogThatCannotBeShownEntersThePreviousName) {
    // Leaves ZED as the previous name, which both later calls fall back on.
    Enter(100, {"ZED"});
    Enter(200, {});
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes({{"ZED", "200"}, {"ZED", "100"}}));
    // Nor does a dialog whose answers run out before one is accepted change it.
    Enter(300, {"  "});
    EXPECT_EQ(ReadBytes(kScoreFileName),
              TableBytes({{"ZED", "300"}, {"ZED", "200"}, {"ZED", "100"}}));
}

TEST_F(EnterHighScoreTest, AGoneWindowShowsNoDialog) {
    platform::DestroyGameWindow(gameWindow);
    CommitName("OLD");
    // NEW is scripted but never asked for, so the entry takes the name committed above.
    Enter(5, {"NEW"});
    EXPECT_EQ(hl::NameDialogsShown(), 0);
    EXPECT_EQ(ReadBytes(kScoreFileName), "OLD\r\n5");
}

TEST_F(EnterHighScoreTest, NeverDoublesACarriageReturnOnTheWayBack) {
    WriteBytes(kScoreFileName, TableBytes(Numbered({500, 300})));
    Enter(400, {"MID"});
    // The second entry reads back what the first one wrote. A carriage return left on a name or
    // score while reading would be doubled by this save.
    Enter(1, {"END"});
    const std::string bytes = *ReadBytes(kScoreFileName);
    EXPECT_EQ(bytes.find("\r\r"), std::string::npos);
    EXPECT_EQ(bytes, TableBytes({{"A", "500"}, {"MID", "400"}, {"B", "300"}, {"END", "1"}}));
}

TEST_F(EnterHighScoreTest, ALineEndAfterTheLastScoreAddsNoEmptyEntry) {
    WriteBytes(kScoreFileName, TableBytes(Numbered({500, 300})) + "\r\n");
    Enter(100, {"NEW"});
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes({{"A", "500"}, {"B", "300"}, {"NEW", "100"}}));
}

TEST_F(EnterHighScoreTest, TheLongestNameAndScoreReadBackWhole) {
    // 45 characters is the longest name an entry holds, so TAIL is cut off.
    const std::string longest(45, 'L');
    Enter(2147483647, {longest + "TAIL"});
    // The lowest 32-bit value, written as a subtraction because 2147483648 by itself does not fit
    // a 32-bit int.
    Enter(-2147483647 - 1, {"LOW"});
    Enter(0, {"MID"});
    EXPECT_EQ(ReadBytes(kScoreFileName),
              TableBytes({{longest, "2147483647"}, {"MID", "0"}, {"LOW", "-2147483648"}}));
}

TEST_F(EnterHighScoreTest, APastedLineBreakNeverSplitsALine) {
    WriteBytes(kScoreFileName, TableBytes(Numbered({500})));
    // The breaks are dropped and the letters joined. Had they been kept, CD would stand on the
    // line where the score belongs.
    Enter(600, {"AB\r\nCD\n"});
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes({{"ABCD", "600"}, {"A", "500"}}));
}

TEST_F(EnterHighScoreTest, OddScoreTextsAreRankedByTheirCheckedValue) {
    // No digits count as 0, a value out of range is clamped; written back as their values.
    WriteBytes(kScoreFileName,
               TableBytes({{"BIG", "99999999999"}, {"TEN", "0010"}, {"JUNK", "x9"}}));
    // 5 lands between the 10 read from "0010" and the 0 that "x9" counts as.
    Enter(5, {"NEW"});
    EXPECT_EQ(ReadBytes(kScoreFileName),
              TableBytes({{"BIG", "2147483647"}, {"TEN", "10"}, {"NEW", "5"}, {"JUNK", "0"}}));
}

TEST_F(EnterHighScoreTest, AFileOfJunkKeepsTheEntriesBeforeTheJunk) {
    const std::string junk = TableBytes(Numbered({500})) + "\r\n" + std::string(1 << 20, '\xFF');
    WriteBytes(kScoreFileName, junk);
    testing::internal::CaptureStderr();
    Enter(7, {"NEW"});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes({{"A", "500"}, {"NEW", "7"}}));
    // What the game read of it: its first bytes, up to the read limit.
    EXPECT_EQ(ReadBytes(kDamagedScoreFileName), junk.substr(0, kScoreReadLimit));
}

TEST_F(EnterHighScoreTest, ASaveThatFailsLeavesTheOldTable) {
    const std::string bytes = TableBytes(Numbered({500}));
    WriteBytes(kScoreFileName, bytes);
    // A file size limit fails the write part way, as a full disk does; root is held to it too.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process; ignored, it lets the write past the limit return an
    // error instead.
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. Eight bytes
    // are too few for the new table of two entries, which needs 14.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Enter(7, {"NEW"});
    // The limit and the signal handler apply to the whole process, so both are put back before
    // anything else is checked.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_EQ(hl::NameDialogsShown(), 1);
    EXPECT_EQ(ReadBytes(kScoreFileName), bytes);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST_F(EnterHighScoreTest, ADirectoryNamedScoresDatStaysADirectory) {
    fs::create_directory(kScoreFileName);
    Enter(7, {"NEW"});
    EXPECT_TRUE(fs::is_directory(kScoreFileName));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

namespace {

// The steps of the saves, in order.
std::vector<platform::StoreStep> steps;
// A plain function cannot capture a test's local variable, so the steps are gathered at namespace
// scope and cleared by the test that uses them.
void RecordStep(platform::StoreStep step, const char*) {
    steps.push_back(step);
}

}  // namespace

TEST_F(EnterHighScoreTest, FlushesTheNewTableBeforeTheRenameAndTheFolderAfterIt) {
    using S = platform::StoreStep;
    steps.clear();
    platform::SetStoreProbe(RecordStep);
    Enter(10, {"ACE"});
    platform::SetStoreProbe(nullptr);
    // Flushing the file before the rename keeps the table's name from pointing at data that a
    // crash could lose; flushing the folder afterwards makes the rename itself last. The lock
    // spans all of it.
    EXPECT_EQ(steps, (std::vector<S>{S::Locked, S::TemporaryWritten, S::TemporaryFlushed,
                                     S::Renamed, S::FolderFlushed, S::Unlocked}));
}

TEST_F(EnterHighScoreTest, ADamagedTableKeepsItsBytesBesideTheNewOne) {
    // Entry 2's name is one character too long: the game reads entry 1 alone.
    const std::string damaged =
        TableBytes({{"A", "500"}, {std::string(46, 'L'), "400"}, {"C", "300"}});
    WriteBytes(kScoreFileName, damaged);
    testing::internal::CaptureStderr();
    Enter(450, {"NEW"});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes({{"A", "500"}, {"NEW", "450"}}));
    EXPECT_EQ(ReadBytes(kDamagedScoreFileName), damaged);
    EXPECT_NE(said.find(kDamagedScoreFileName), std::string::npos) << said;

    // The next damaged table is the one kept; a table read whole keeps nothing more.
    const std::string cut = TableBytes({{"A", "500"}}) + "\r\nHALF";
    WriteBytes(kScoreFileName, cut);
    Enter(1, {"ONE"});
    EXPECT_EQ(ReadBytes(kDamagedScoreFileName), cut);
    testing::internal::CaptureStderr();
    Enter(2, {"TWO"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes({{"A", "500"}, {"TWO", "2"}, {"ONE", "1"}}));
    EXPECT_EQ(ReadBytes(kDamagedScoreFileName), cut);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST_F(EnterHighScoreTest, ALinkedTableIsReplacedBehindTheLink) {
    // A table shared through a link: the link stays and the file it points to takes the entry.
    fs::create_directory("shared");
    WriteBytes("shared/table.dat", TableBytes(Numbered({500})));
    fs::create_symlink("shared/table.dat", kScoreFileName);
    // Renaming a new file onto the link's own name would turn the link into a regular file, so the
    // replacement has to happen at its target.
    Enter(600, {"NEW"});
    EXPECT_TRUE(fs::is_symlink(kScoreFileName));
    EXPECT_EQ(fs::read_symlink(kScoreFileName), "shared/table.dat");
    EXPECT_EQ(ReadBytes("shared/table.dat"), TableBytes({{"NEW", "600"}, {"A", "500"}}));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(TemporaryFiles("shared"), std::vector<std::string>{});
}

TEST_F(EnterHighScoreTest, TheNewTableTakesTheOldOnesPermissions) {
    // The mask is fixed so that the first check has a known answer: 0666 without 022 is 0644. It
    // also means that 0666 in the loop can only come from copying the old file's mode.
    const mode_t savedMask = ::umask(022);
    Enter(1, {"NEW"});  // a new file: as the system gives it to a file the game creates
    EXPECT_EQ(fs::status(kScoreFileName).permissions(), static_cast<fs::perms>(0644));
    for (const unsigned mode : {0640u, 0600u, 0666u, 0604u}) {
        fs::permissions(kScoreFileName, static_cast<fs::perms>(mode));
        // The mode doubles as the score, which gives each entry a different value: 0640 is entered
        // as 416.
        Enter(static_cast<std::int32_t>(mode), {"NEW"});
        EXPECT_EQ(fs::status(kScoreFileName).permissions(), static_cast<fs::perms>(mode))
            << std::oct << mode;
    }
    ::umask(savedMask);
    // One entry from the first call and four from the loop show that every save went through, not
    // just that the modes stayed as set.
    EXPECT_EQ(LoadScoreFile(kScoreFileName).size(), 5u);
}
