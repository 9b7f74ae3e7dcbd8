// Games in processes of their own, entering their scores into one folder's table: saves that
// overlap at their worst moment, ten games ending together, a FIFO named scores.dat, and a
// player who is not root. Each game is a forked copy of this test's game; its save reports its
// steps through a pipe and can be held at one of them.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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
using platform::StoreStep;
using scores_test::ReadBytes;
using scores_test::TableBytes;
using scores_test::TemporaryFiles;
using scores_test::WriteBytes;

namespace {

constexpr uid_t kNobody = 65534;

// In the forked game: where it reports, what it waits on, and the step it is held at.
int reportTo = -1;
int resumeFrom = -1;
std::optional<StoreStep> holdAt;

void Report(char event) {
    while (::write(reportTo, &event, 1) < 0 && errno == EINTR) {
    }
}

void GameProbe(StoreStep step, const char*) {
    if (step == StoreStep::LockBusy) Report('B');
    if (step == StoreStep::LockTimedOut) Report('T');
    if (holdAt && step == *holdAt) {
        Report('H');
        char go = 0;
        while (::read(resumeFrom, &go, 1) < 0 && errno == EINTR) {
        }
    }
}

// The player's game in a process of its own, running body; its exit status is body's result.
class ForkedGame {
public:
    explicit ForkedGame(const std::function<int()>& body, std::optional<StoreStep> hold = {}) {
        int report[2], resume[2], err[2];
        if (::pipe(report) != 0 || ::pipe(resume) != 0 || ::pipe(err) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(report[0]);
            ::close(resume[1]);
            ::close(err[0]);
            ::dup2(err[1], STDERR_FILENO);
            reportTo = report[1];
            resumeFrom = resume[0];
            holdAt = hold;
            platform::SetStoreProbe(GameProbe);
            ::alarm(30);  // a game that hangs dies, and the test sees it
            ::_exit(body());
        }
        ::close(report[1]);
        ::close(resume[0]);
        ::close(err[1]);
        events_ = report[0];
        resume_ = resume[1];
        stderr_ = err[0];
    }
    ~ForkedGame() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        for (const int fd : {events_, resume_, stderr_})
            if (fd >= 0) ::close(fd);
    }
    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // The next thing the game reports ('B' its lock is busy, 'T' its wait is over, 'H' held),
    // or 'E' when it ended (or said nothing for 30 seconds).
    char NextEvent() {
        pollfd p{events_, POLLIN, 0};
        char event = 'E';
        if (::poll(&p, 1, 30000) == 1 && ::read(events_, &event, 1) != 1) event = 'E';
        return event;
    }
    void Resume() {
        const char go = 'G';
        EXPECT_EQ(::write(resume_, &go, 1), 1);
    }
    // The exit status, or -1 for a game that was killed (by its alarm too).
    int Wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // What it wrote to stderr; after Wait.
    std::string Stderr() {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(stderr_, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

private:
    pid_t pid_ = -1;
    bool waited_ = false;
    int events_ = -1;
    int resume_ = -1;
    int stderr_ = -1;
};

class GameProcessesTest : public testing::Test {
protected:
    void SetUp() override {
        zentrix_test::StartGame();
        nameBuffer[0] = '\0';
    }
    zentrix_test::RunFolder folder{false};
};

// A game that ends with the score and enters the name. The boxes it shows go to its stderr,
// each as "box: TEXT" and a line end.
std::function<int()> EntersScore(std::int32_t score, std::string name) {
    return [score, name] {
        hl::ScriptNameDialog({name});
        const std::size_t before = hl::Boxes().size();
        EnterHighScore(score, gameWindow);
        for (std::size_t i = before; i < hl::Boxes().size(); ++i) {
            const hl::ShownBox& box = hl::Boxes()[i];
            if (box.owner != gameWindow || box.inStoredFileTurn) return 3;
            std::fprintf(stderr, "box: %s\n", box.text.c_str());
        }
        return hl::NameDialogsShown() == 1 ? 0 : 2;
    };
}

std::string Told(const char* reason) {
    return "box: The high-score table scores.dat could not be saved: " + std::string(reason) +
           ".\n";
}

const std::vector<std::pair<std::string, std::string>> kOld{{"OLD", "5"}};

}  // namespace

TEST_F(GameProcessesTest, AGameThatSavesWhileAnotherSavesWaitsForItAndKeepsBothEntries) {
    WriteBytes(kScoreFileName, TableBytes(kOld));
    // Held with its table written to its temporary file, the lock its own.
    ForkedGame first(EntersScore(9, "ONE"), StoreStep::TemporaryWritten);
    ASSERT_TRUE(first.Started());
    ASSERT_EQ(first.NextEvent(), 'H');
    ForkedGame second(EntersScore(8, "TWO"));
    ASSERT_TRUE(second.Started());
    ASSERT_EQ(second.NextEvent(), 'B');  // the second game waits on the lock
    first.Resume();
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_EQ(second.Stderr(), "");
    // The second game read the table the first one left.
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes({{"ONE", "9"}, {"TWO", "8"}, {"OLD", "5"}}));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST_F(GameProcessesTest, ASaveWaitsAsLongAsTheGameHoldingTheLockRuns) {
    WriteBytes(kScoreFileName, TableBytes(kOld));
    ForkedGame first(EntersScore(9, "ONE"), StoreStep::TemporaryWritten);
    ASSERT_TRUE(first.Started());
    ASSERT_EQ(first.NextEvent(), 'H');
    ForkedGame second(EntersScore(8, "TWO"));
    ASSERT_TRUE(second.Started());
    ASSERT_EQ(second.NextEvent(), 'B');
    // Longer than a save ever took: the second game keeps waiting, it never goes ahead alone.
    ::usleep(2500 * 1000);
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes(kOld));
    EXPECT_EQ(TemporaryFiles().size(), 1u);
    first.Resume();
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_EQ(second.Stderr(), "");
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes({{"ONE", "9"}, {"TWO", "8"}, {"OLD", "5"}}));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST_F(GameProcessesTest, AGameStoppedHoldingTheLockIsNotRacedAndThePlayerIsTold) {
    WriteBytes(kScoreFileName, TableBytes(kOld));
    ForkedGame first(EntersScore(9, "ONE"), StoreStep::TemporaryWritten);
    ASSERT_TRUE(first.Started());
    ASSERT_EQ(first.NextEvent(), 'H');
    ASSERT_EQ(::kill(first.Pid(), SIGSTOP), 0);  // as Ctrl+Z or a debugger halts it
    ForkedGame second(EntersScore(8, "TWO"));
    ASSERT_TRUE(second.Started());
    ASSERT_EQ(second.NextEvent(), 'B');
    ASSERT_EQ(second.NextEvent(), 'T');
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_EQ(second.Stderr(), Told("another game's save did not end"));
    // The second game wrote nothing: the table and the first game's temporary file as they were.
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes(kOld));
    EXPECT_EQ(TemporaryFiles().size(), 1u);
    ASSERT_EQ(::kill(first.Pid(), SIGCONT), 0);
    first.Resume();
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes({{"ONE", "9"}, {"OLD", "5"}}));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST_F(GameProcessesTest, KilledSavesLeaveNoTemporaryFileForTheNextSave) {
    WriteBytes(kScoreFileName, TableBytes(kOld));
    // Games killed with their new table half made, as a power cut or a kill -9 leaves them.
    for (int i = 0; i < 300; ++i) {
        ForkedGame game(EntersScore(9, "DEAD"), StoreStep::TemporaryWritten);
        ASSERT_TRUE(game.Started());
        ASSERT_EQ(game.NextEvent(), 'H');
        ASSERT_EQ(::kill(game.Pid(), SIGKILL), 0);
        EXPECT_EQ(game.Wait(), -1);
    }
    // Each save removed what the games killed before it left: only the last one's stands.
    EXPECT_EQ(TemporaryFiles().size(), 1u);
    // A live process's fresh file is left alone; an old one goes whoever made it.
    WriteBytes("scores.dat.1.5.tmp", "a live save's\r\n");
    WriteBytes("scores.dat.1.6.tmp", "a stale save's\r\n");
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    fs::last_write_time("scores.dat.1.6.tmp", old);
    ForkedGame last(EntersScore(7, "LAST"));
    ASSERT_TRUE(last.Started());
    EXPECT_EQ(last.Wait(), 0);
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes({{"LAST", "7"}, {"OLD", "5"}}));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{"scores.dat.1.5.tmp"});
}

TEST_F(GameProcessesTest, TenGamesEndingTogetherKeepAllTenEntries) {
    // Every game waits at the same gate and enters its score the moment it opens.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<std::unique_ptr<ForkedGame>> games;
    std::vector<std::pair<std::string, std::string>> expected;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "P" + std::to_string(i);
        const auto enter = EntersScore(100 - i, name);
        games.push_back(std::make_unique<ForkedGame>([&gate, enter] {
            ::close(gate[1]);
            char c;
            while (::read(gate[0], &c, 1) < 0 && errno == EINTR) {
            }
            return enter();
        }));
        ASSERT_TRUE(games.back()->Started());
        expected.emplace_back(name, std::to_string(100 - i));
    }
    ::close(gate[0]);
    ::close(gate[1]);  // opens the gate for all ten at once
    for (auto& game : games) EXPECT_EQ(game->Wait(), 0) << game->Stderr();
    EXPECT_EQ(ReadBytes(kScoreFileName), TableBytes(expected));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST_F(GameProcessesTest, AFifoNamedScoresDatHoldsNeitherTheHighScoresBoxNorTheNameEntry) {
    ASSERT_EQ(::mkfifo(kScoreFileName, 0644), 0);
    ForkedGame game([] {
        ShowHighScores();
        if (hl::Boxes().size() != 1 || hl::Boxes()[0].text != kNoScoresText) return 3;
        // As a table that cannot be read: the score places, and the FIFO is not replaced.
        return EntersScore(7, "ACE")();
    });
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(), 0);  // an open that waited for a writer would meet the alarm
    EXPECT_EQ(game.Stderr(), Told("it is a folder or a device, not a file"));
    EXPECT_TRUE(fs::is_fifo(kScoreFileName));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(kDamagedScoreFileName));
}

namespace {

// body as a player who is not root: as nobody when the tests run as root, with the folder and
// its files handed to nobody first.
std::function<int()> AsPlayer(std::function<int()> body) {
    if (::geteuid() != 0) return body;
    for (const auto& entry : fs::recursive_directory_iterator("."))
        EXPECT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(::chown(".", kNobody, kNobody), 0);
    return [body] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            return 90;
        return body();
    };
}

struct ModeCase {
    unsigned mode;
    bool replaced;
    const char* told;  // why the save did not land, or nothing
};

}  // namespace

TEST_F(GameProcessesTest, ATableThePlayerMayNotWriteOrReadIsLeftAsItIs) {
    const std::string old = TableBytes(kOld);
    const char* notRead =
        "the file may not be read, and saving over it would lose the scores it holds";
    for (const ModeCase c :
         {ModeCase{0444, false, "the file is read-only"}, ModeCase{0000, false, notRead},
          ModeCase{0200, false, notRead}, ModeCase{0644, true, nullptr}}) {
        WriteBytes(kScoreFileName, old);
        fs::permissions(kScoreFileName, static_cast<fs::perms>(c.mode));
        ForkedGame game(AsPlayer(EntersScore(9, "NEW")));
        ASSERT_TRUE(game.Started());
        const int status = game.Wait();
        if (status == 90) GTEST_SKIP() << "root cannot become nobody here";
        EXPECT_EQ(status, 0) << std::oct << c.mode;
        fs::permissions(kScoreFileName, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadBytes(kScoreFileName),
                  c.replaced ? TableBytes({{"NEW", "9"}, {"OLD", "5"}}) : old)
            << std::oct << c.mode;
        EXPECT_EQ(game.Stderr(), c.told != nullptr ? Told(c.told) : "") << std::oct << c.mode;
        EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(kDamagedScoreFileName));
        fs::remove(kScoreFileName);
    }
}

TEST_F(GameProcessesTest, APlayersLinkAndModeAreKept) {
    fs::create_directory("shared");
    WriteBytes("shared/table.dat", TableBytes(kOld));
    fs::permissions("shared/table.dat", static_cast<fs::perms>(0640));
    fs::create_symlink("shared/table.dat", kScoreFileName);
    ForkedGame game(AsPlayer(EntersScore(9, "NEW")));
    ASSERT_TRUE(game.Started());
    const int status = game.Wait();
    if (status == 90) GTEST_SKIP() << "root cannot become nobody here";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::is_symlink(kScoreFileName));
    EXPECT_EQ(ReadBytes("shared/table.dat"), TableBytes({{"NEW", "9"}, {"OLD", "5"}}));
    EXPECT_EQ(fs::status("shared/table.dat").permissions(), static_cast<fs::perms>(0640));
    // The lock beside the table the link points to, for whoever may write that table.
    EXPECT_EQ(fs::status("shared/table.dat.lock").permissions(), static_cast<fs::perms>(0640));
    EXPECT_EQ(TemporaryFiles("shared"), std::vector<std::string>{});
}

TEST_F(GameProcessesTest, ADamagedTableWhoseCopyIsReadOnlyIsNotReplaced) {
    const std::string damaged = TableBytes(kOld) + "\r\n" + std::string(60, 'L') + "\r\n3";
    WriteBytes(kScoreFileName, damaged);
    WriteBytes(kDamagedScoreFileName, "an older copy");
    fs::permissions(kDamagedScoreFileName, static_cast<fs::perms>(0444));
    ForkedGame game(AsPlayer(EntersScore(9, "NEW")));
    ASSERT_TRUE(game.Started());
    const int status = game.Wait();
    if (status == 90) GTEST_SKIP() << "root cannot become nobody here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(game.Stderr(), Told(("the copy of its damaged part, " + kDamagedScoreFileName +
                                   ", could not be made (the file is read-only)")
                                      .c_str()));
    EXPECT_EQ(ReadBytes(kScoreFileName), damaged);
    EXPECT_EQ(ReadBytes(kDamagedScoreFileName), "an older copy");
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}
