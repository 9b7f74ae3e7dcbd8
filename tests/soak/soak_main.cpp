// The soak: whole games of restless random play on the headless host from one seed, with every
// rule of the game checked at every frame boundary. It stops at the first rule that fails and
// names the seed and the frame; the same --seed and --frames play the same frames again.
//
//   soak [--frames N] [--seed S]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/game_flow.h"
#include "app/shell.h"
#include "core/random.h"
#include "enemies/alien.h"
#include "gfx/starfield.h"
#include "platform/headless/headless_host.h"
#include "player/ship.h"
#include "raster/bitmap.h"
#include "soak/command_ledger.h"
#include "soak/frame_checks.h"
#include "soak/process_stats.h"
#include "soak/score_book.h"
#include "soak/soak_bot.h"
#include "support/game_test.h"

namespace {

namespace hl = platform::headless;

struct Options {
    long frames = 30000;
    std::uint64_t seed = 1;
};

// What the soak saw, for its report: how far the play reached into the game.
struct Coverage {
    int topWave = 0;
    std::size_t mostAliens = 0;
    std::size_t mostProjectiles = 0;
    int attacks[4] = {0, 0, 0, 0};  // LimitBreak attacks begun, by kind
    bool modesUsed[9] = {};
    long comboFrames = 0;  // frames flown with a combination chosen
    std::int32_t lastStep = 0;
};

struct Soak {
    explicit Soak(const Options& o) : options(o), bot(o.seed, MeanRunFrames(o.frames)) {}
    static long MeanRunFrames(long frames) {
        // A fresh run or two even in a short soak; runs of about 50,000 frames in a long one.
        return std::max(10000L, std::min(50000L, frames / 2));
    }

    Options options;
    SoakBot bot;
    FrameChecks checks;
    CommandLedger ledger;
    ScoreBook book;
    Coverage coverage;
    std::filesystem::path startFolder;

    long frame = 0;
    int run = 0;
    int games = 0;
    bool inGameOver = false;
    Ship::Position gameOverPosition;

    long rssStart = -1;
    long rssMiddle = -1;
    long rssEnd = -1;
    long heapStart = -1;
    long heapMiddle = -1;
    long heapEnd = -1;
    // The headless host keeps every sleep of a run for the tests to read.
    long sleepLogStart = 0;
    long sleepLogMiddle = 0;
    long sleepLogEnd = 0;
    long bitmapsStart = -1;
    long bitmapsEnd = -1;
};

Soak* soak = nullptr;
void (*gameOverOfTheGame)() = nullptr;

[[noreturn]] void Stop(const std::string& what) {
    std::fprintf(stderr,
                 "soak: FAILED with seed %llu at frame %ld (run %d, game %d, tick %u): %s\n"
                 "soak: the same frames again: soak --seed %llu --frames %ld\n",
                 static_cast<unsigned long long>(soak->options.seed), soak->frame, soak->run,
                 soak->games + 1, hl::Now(), what.c_str(),
                 static_cast<unsigned long long>(soak->options.seed), soak->options.frames);
    const std::filesystem::path picture =
        soak->startFolder / ("soak-failure-" + std::to_string(soak->options.seed) + "-" +
                             std::to_string(soak->frame) + ".bmp");
    if (hl::PresentedFrames() > 0 && hl::SaveLastFrame(picture.string())) {
        std::fprintf(stderr, "soak: the last frame shown is in %s\n", picture.c_str());
    }
    std::error_code ignored;
    std::fprintf(stderr, "soak: the game's folder, with its scores.dat, stays at %s\n",
                 std::filesystem::current_path(ignored).c_str());
    std::fflush(nullptr);
    // Mid-game: the process-wide objects are not taken apart, and the folder is kept.
    std::_Exit(1);
}

void Observe() {
    Coverage& c = soak->coverage;
    const Ship& s = playerShip;
    c.topWave = std::max(c.topWave, waveCounter);
    c.mostAliens = std::max(c.mostAliens, alienList.size());
    c.mostProjectiles = std::max(c.mostProjectiles, s.projectiles.size());
    if (s.weapon >= 0 && s.weapon <= 8) c.modesUsed[s.weapon] = true;
    if (s.weapon >= RepeaterLaserChained) ++c.comboFrames;
    // An attack has begun once it took its first step.
    if (s.limitBreakActive && s.limitBreakStep > 0 && c.lastStep == 0 && s.limitBreakKind >= 0 &&
        s.limitBreakKind <= 3) {
        ++c.attacks[s.limitBreakKind];
    }
    c.lastStep = s.limitBreakStep;
}

long SleepLogKiB() {
    return static_cast<long>(hl::Sleeps().capacity() * sizeof(std::uint32_t) / 1024);
}

void OnFrame(std::uint32_t sleepMs) {
    Soak& s = *soak;
    const std::uint32_t now = hl::Now();
    ++s.frame;
    s.ledger.Settle(s.bot.Commands(), now);

    FrameFacts facts;
    facts.now = now;
    facts.sleepMs = sleepMs;
    facts.phase = CurrentPhase(s.inGameOver);
    facts.inGameOverSequence = s.inGameOver;
    facts.windowExpected = s.ledger.WindowOpen();
    facts.titleScreens = 1 + s.ledger.NewGames();
    facts.gameOverPosition = s.gameOverPosition;
    std::string failure = s.checks.Check(facts);
    if (failure.empty()) failure = s.ledger.CheckBoxes();
    if (!failure.empty()) Stop(failure);
    Observe();

    if (s.frame == 1) {
        s.rssStart = ResidentKiB();
        s.heapStart = HeapInUseKiB();
        s.sleepLogStart = SleepLogKiB();
        s.bitmapsStart = raster::Bitmap::LiveCount();
    }
    if (s.frame == s.options.frames / 2) {
        s.rssMiddle = ResidentKiB();
        s.heapMiddle = HeapInUseKiB();
        s.sleepLogMiddle = SleepLogKiB();
    }
    if (s.frame >= s.options.frames) {
        s.rssEnd = ResidentKiB();
        s.heapEnd = HeapInUseKiB();
        s.sleepLogEnd = SleepLogKiB();
    }
    s.bitmapsEnd = raster::Bitmap::LiveCount();

    if (s.frame >= s.options.frames) {
        s.bot.Close(now);
    } else {
        s.bot.Act(now, sleepMs, facts.phase);
    }
}

void OnBox(const hl::ShownBox& box) {
    if (box.caption != "High Scores") return;
    const std::string expected = ExpectedHighScoresText(ReadScoreBytes());
    if (box.text != expected) {
        Stop("the High Scores box says '" + box.text + "' where scores.dat gives '" + expected +
             "'");
    }
}

// Wraps the game's own sequence: the game-over screen, the name entry and the next title screen.
void SoakGameOver() {
    Soak& s = *soak;
    s.inGameOver = true;
    s.gameOverPosition = playerShip.GetPosition();
    std::vector<std::string> answers = s.bot.NameAnswers();
    hl::ScriptNameDialog(answers);
    std::string failure = s.book.GameEnds(playerShip.GetScore(), std::move(answers));
    if (!failure.empty()) Stop(failure);
    const int newGames = s.ledger.NewGames();
    const int dialogs = hl::NameDialogsShown();
    s.bot.OnGameOver(hl::Now());

    gameOverOfTheGame();

    s.inGameOver = false;
    ++s.games;
    s.ledger.Settle(s.bot.Commands(), hl::Now());
    failure = s.book.GameEnded(s.ledger.NewGames() > newGames, s.ledger.WindowOpen(),
                               hl::NameDialogsShown() - dialogs);
    if (!failure.empty()) Stop(failure);
    // The table is replaced whole: nothing but the pictures, the table and the lock file that
    // every save shares stays in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name != "scores.dat" && name != "scores.dat.lock" &&
            entry.path().extension() != ".bmp") {
            Stop("the name entry left '" + name + "' in the game's folder");
        }
    }
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        char* end = nullptr;
        if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
            options.frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || options.frames < 1) return false;
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0') return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: soak [--frames N] [--seed S]\n");
        return 2;
    }
    Soak state(options);
    soak = &state;
    state.startFolder = std::filesystem::current_path();
    // Its own folder, with the pictures, where the game keeps its scores.dat.
    zentrix_test::RunFolder folder(true);

    // The stars too come from the seed, so a replay shows the same frames.
    SeedRandom(static_cast<std::uint32_t>(options.seed));
    for (Star& star : stars) star = Star();
    gameOverOfTheGame = gameOverSequence;
    gameOverSequence = SoakGameOver;

    const auto started = std::chrono::steady_clock::now();
    while (state.frame < options.frames) {
        ++state.run;
        zentrix_test::FreshHost(state.bot.StartTick());
        state.bot.StartRun();
        state.ledger.NewRun();
        state.checks.NewRun();
        hl::OnSleep(OnFrame);
        hl::OnBox(OnBox);
        const int result = platform::GameMain();
        if (result != 0) Stop("the entry point returned " + std::to_string(result));
        if (hl::WindowExists() || !quitFlag) Stop("the program ended with its window open");
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const Coverage& c = state.coverage;
    int modes = 0;
    for (const bool used : c.modesUsed) modes += used ? 1 : 0;
    std::printf(
        "soak: seed %llu: %ld frames in %d runs, %d games played, %d entries made in "
        "scores.dat\n",
        static_cast<unsigned long long>(options.seed), state.frame, state.run, state.games,
        state.book.Entries());
    std::printf("soak: %.0f frames per second (%.1f s)\n", state.frame / seconds, seconds);
    std::printf("soak: RSS %ld KiB at the start, %ld KiB in the middle, %ld KiB at the end\n",
                state.rssStart, state.rssMiddle, state.rssEnd);
    if (state.heapStart >= 0) {
        std::printf(
            "soak: heap in use %ld KiB at the start, %ld KiB in the middle, %ld KiB at "
            "the end; of it the headless host's record of the run's sleeps %ld, %ld and "
            "%ld KiB\n",
            state.heapStart, state.heapMiddle, state.heapEnd, state.sleepLogStart,
            state.sleepLogMiddle, state.sleepLogEnd);
    }
    std::printf("soak: %ld bitmaps alive at the start, %ld at the end\n", state.bitmapsStart,
                state.bitmapsEnd);
    std::printf("soak: reached wave %d, at most %zu aliens and %zu projectiles at once\n",
                c.topWave, c.mostAliens, c.mostProjectiles);
    std::printf(
        "soak: %d of 9 weapon modes used, a combination in %ld frames; LimitBreaks: %d "
        "cover fire, %d S-14, %d S-42, %d barrage\n",
        modes, c.comboFrames, c.attacks[0], c.attacks[1], c.attacks[2], c.attacks[3]);
    std::printf("soak: passed\n");
    hl::OnSleep(nullptr);
    hl::OnBox(nullptr);
    gameOverSequence = gameOverOfTheGame;
    return 0;
}
