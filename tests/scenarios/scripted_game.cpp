/*
 * Plays a whole game in a forked child and brings its record back through a pipe. The script lives
 * in the callback given to OnSleep: for each presented frame it hashes the picture, looks for the
 * end of the game, updates the record and posts the next keys. Game state is global, so the
 * callback reads and changes it directly, and the child keeps those changes away from the caller.
 * Hashes repeat only if seeding, random draws and key posts keep their order.
 */
#include "scenarios/scripted_game.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include "app/game_flow.h"
#include "app/shell.h"
#include "core/random.h"
#include "enemies/alien.h"
#include "gfx/canvas.h"
#include "gfx/starfield.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship.h"
#include "support/game_test.h"

namespace zentrix_test {

namespace {

namespace hl = platform::headless;

constexpr int kDirections[] = {platform::kVkW, platform::kVkA, platform::kVkS, platform::kVkD};
constexpr int kNumbers[] = {platform::kVk1, platform::kVk2, platform::kVk3, platform::kVk4};

// Judges by the picture alone: more than 50 pixels of the text's colour in a box 150 wide and 16
// high. For a client height of 600 the box starts at row 290.
bool GameOverTextShown(const raster::Bitmap& frame) {
    const int mid = theCanvas.clientRect.bottom / 2 - 10;
    return CountColor(frame, {260, mid, 260 + 150, mid + 16}, 0x0A0AFF) > 50;
}

// The player's hands: keys pressed now and released a number of frames later.
class Player {
public:
    explicit Player(std::uint32_t seed) : rng_(seed) {}

    // n must be above zero. Taking the remainder of the raw output gives the same numbers with
    // every standard library, which std::uniform_int_distribution does not promise.
    int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    // Uses up one draw per call, so an added, removed or reordered call changes the rest of the
    // game and its hashes.
    bool Chance(int oneIn) { return Below(oneIn) == 0; }

    // The release waits for Step: a tap of 2 frames made in frame 10 is let go in frame 12.
    void Tap(int key, int frames) {
        hl::PostKeyDown(key);
        releases_.push_back({key, frame_ + frames});
    }
    void Release(int key) { hl::PostKeyUp(key); }

    void Step() {
        ++frame_;
        // The index stays put after an erase, since the next entry has moved into its place.
        for (std::size_t i = 0; i < releases_.size();) {
            if (releases_[i].at <= frame_) {
                hl::PostKeyUp(releases_[i].key);
                releases_.erase(releases_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    long Frame() const { return frame_; }

private:
    struct Pending {
        int key;
        long at;
    };
    // Separate from the generator seeded by SeedRandom, so the player's draws do not shift the
    // game's.
    std::mt19937_64 rng_;
    std::vector<Pending> releases_;
    long frame_ = 0;
};

GameRecord PlayScripted(const GameScript& game) {
    GameRecord record;
    record.seed = game.seed;
    RunFolder folder(true);
    FreshHost(game.seed);
    SeedRandom(game.seed);
    for (Star& star : stars) star = Star();
    // Seeded again so that the game's sequence starts at the same point however many numbers the
    // stars have used.
    SeedRandom(game.seed + 1);

    Player player(game.seed);
    bool started = false;
    bool firing = true;
    long playFrame = 0;
    long endFrame = 0;
    int lastAliens = 0;
    hl::PostKeyDown(platform::kVkG, game.seed + 600);  // held through the title screen
    hl::OnSleep([&](std::uint32_t) {
        const raster::Bitmap& frame = hl::LastFrame();
        // Comes before every return, so title and game-over frames are hashed too.
        record.hashes.push_back(
            HashFrame(frame.Data(), static_cast<std::size_t>(frame.Width()) * frame.Height()));
        if (record.gameOverShown) return;
        if (!started) {
            // No aliens yet means play has not begun: the wave is set again on each such frame and
            // playFrame stays 0.
            if (alienList.empty()) {
                waveCounter = game.startWave;
                return;
            }
            started = true;
            if (game.unlockCombos) {
                for (std::int32_t m = RepeaterLaserChained; m <= LaserLinkedMissiles; ++m) {
                    playerShip.UnlockCombo(m);
                }
            }
        }
        if (GameOverTextShown(frame)) {
            record.gameOverShown = true;
            record.finalScore = playerShip.GetScore();
            record.lastWave = waveCounter;
            hl::PostClose();
            return;
        }
        ++playFrame;
        player.Step();
        const int aliens = static_cast<int>(alienList.size());
        // Only a net drop between two frames counts: 10 aliens to 8 adds 2, while 10 to 11 adds
        // nothing.
        if (aliens < lastAliens) record.kills += lastAliens - aliens;
        lastAliens = aliens;
        record.mostAliens = std::max(record.mostAliens, aliens);
        record.mostProjectiles =
            std::max(record.mostProjectiles, static_cast<int>(playerShip.projectiles.size()));
        // Kind 2 sets the bit worth 4; kinds 0 to 3 together give the 0xF the frame test expects.
        if (playerShip.limitBreakActive) record.limitBreakKinds |= 1 << playerShip.limitBreakKind;
        record.weaponModes |= 1 << playerShip.weapon;
        const bool alive = playFrame < game.aliveFrames;
        if (alive) {
            if (player.Chance(25)) {
                // Old directions are let go first, or they would add up with the new choice.
                for (int key : kDirections) player.Release(key);
                if (player.Chance(2) && !alienList.empty()) {
                    // Hunting: under the first alien.
                    const float target = alienList.front().x + 8;
                    hl::PostKeyDown(target < static_cast<float>(playerShip.x) ? platform::kVkA
                                                                              : platform::kVkD);
                } else {
                    // Each key has its own chance, so opposite keys may go down together, or none
                    // at all (16 times in 81).
                    for (int key : kDirections) {
                        if (player.Chance(3)) hl::PostKeyDown(key);
                    }
                }
            }
            if (firing && player.Chance(300)) {
                firing = false;
                player.Release(platform::kVkG);
            } else if (!firing && player.Chance(30)) {
                // Only the flag changes here; the key goes down at the next multiple of 8, so
                // firing resumed in frame 1203 starts in 1208.
                firing = true;
            }
            if (firing && playFrame % 8 == 0) hl::PostKeyDown(platform::kVkG);  // its repeat
            if (player.Chance(120)) {
                switch (player.Below(4)) {
                    case 0: player.Tap(platform::kVkH, 2); break;
                    case 1: player.Tap(platform::kVkControl, 2); break;
                    case 2: player.Tap(kNumbers[player.Below(4)], 3); break;
                    default:  // a chord: one number held, another pressed
                        player.Tap(kNumbers[player.Below(4)], 6);
                        player.Tap(kNumbers[player.Below(4)], 3);
                        break;
                }
            }
            // A cycle of 350 frames: grant at 350, number key at 360, J at 370. The number is
            // released after 3 frames, well before J.
            if (playFrame % 350 == 0) playerShip.GrantLimitBreak();
            if (playFrame % 350 == 10) {
                // Each weapon's attack in turn; a LimitBreak that is still running lets the next go.
                player.Tap(kNumbers[(playFrame / 350 + game.seed) % 4], 3);
            }
            if (playFrame % 350 == 20) player.Tap(platform::kVkJ, 2);
            if (playerShip.shields < 8) playerShip.AddShields(15);
        } else if (playFrame == game.aliveFrames) {
            for (int key : kDirections) player.Release(key);
            playerShip.shields = 1;
            endFrame = playFrame;
        } else if (playFrame - endFrame > 4000) {
            hl::PostClose();  // a game that never ends: reported by the missing game over
        }
    });
    platform::GameMain();
    // The callback refers to locals of this function, so it must be gone before they are.
    hl::OnSleep(nullptr);
    record.ok = true;
    return record;
}

}  // namespace

// Mixes in whole 32-bit pixels, top byte included, in order and modulo 2^64. Any change here
// invalidates the committed list.
std::uint64_t HashFrame(const std::uint32_t* pixels, std::size_t count) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::size_t i = 0; i < count; ++i) h = (h ^ pixels[i]) * 0x100000001B3ull;
    return h;
}

GameRecord PlayScriptedInChild(const GameScript& game, const std::function<void()>& setUp) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (setUp) setUp();
        const GameRecord r = PlayScripted(game);
        // The parent unpacks these ten values by position, so both sides must change together.
        const std::int64_t head[] = {r.seed,         r.gameOverShown,   r.finalScore,
                                     r.lastWave,     r.kills,           r.limitBreakKinds,
                                     r.weaponModes,  r.mostAliens,      r.mostProjectiles,
                                     static_cast<std::int64_t>(r.hashes.size())};
        bool ok = write(fds[1], head, sizeof head) == sizeof head;
        const auto bytes = static_cast<ssize_t>(r.hashes.size() * sizeof(std::uint64_t));
        ok = ok && write(fds[1], r.hashes.data(), static_cast<std::size_t>(bytes)) == bytes;
        // _exit skips the exit handlers and buffered output inherited from the test process.
        _exit(ok ? 0 : 1);
    }
    // With this copy of the write end open, read would never report the end of the data if the
    // child died early.
    close(fds[1]);
    // A pipe may deliver less than asked for, hence the loop; end of data or an error before n
    // bytes is a failure.
    auto readAll = [&](void* to, std::size_t n) {
        auto* p = static_cast<char*>(to);
        while (n > 0) {
            const ssize_t got = read(fds[0], p, n);
            if (got <= 0) return false;
            p += got;
            n -= static_cast<std::size_t>(got);
        }
        return true;
    };
    GameRecord record;
    std::int64_t head[10] = {};
    // The count is checked before it sizes the vector: under 2^24 hashes, or 128 MiB.
    bool ok = readAll(head, sizeof head) && head[9] >= 0 && head[9] < (1 << 24);
    if (ok) {
        record.seed = static_cast<std::uint32_t>(head[0]);
        record.gameOverShown = head[1] != 0;
        record.finalScore = static_cast<int>(head[2]);
        record.lastWave = static_cast<int>(head[3]);
        record.kills = static_cast<int>(head[4]);
        record.limitBreakKinds = static_cast<int>(head[5]);
        record.weaponModes = static_cast<int>(head[6]);
        record.mostAliens = static_cast<int>(head[7]);
        record.mostProjectiles = static_cast<int>(head[8]);
        record.hashes.resize(static_cast<std::size_t>(head[9]));
        ok = readAll(record.hashes.data(), record.hashes.size() * sizeof(std::uint64_t));
    }
    close(fds[0]);
    int status = 0;
    // Waiting comes after reading, since a child blocked on a full pipe would never exit.
    waitpid(pid, &status, 0);
    record.ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return record;
}

}  // namespace zentrix_test
