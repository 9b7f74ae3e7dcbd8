#pragma once
// The soak's player: from a seed it posts what a restless player does at the keyboard and in the
// menus, one frame ahead. It only posts messages to the headless host and reads the game's
// state to steer; it never changes the game.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// What the screen is showing, as the checks tell it from the game's state.
enum class Phase { Title, Play, GameOver };

// A menu command or a close request the bot posted, and when it falls due.
struct PostedCommand {
    static constexpr std::uint32_t kClose = 0xFFFFFFFFu;  // a close request, not a menu command
    std::uint32_t due = 0;
    std::uint32_t code = 0;
};

class SoakBot {
public:
    SoakBot(std::uint64_t seed, long meanRunFrames);

    // A fresh host: no key is down and nothing is queued.
    void StartRun();
    // Posts the messages of the next frame, due in (now, now + sleepMs].
    void Act(std::uint32_t now, std::uint32_t sleepMs, Phase phase);
    // Ends the run with a close request in the next frame; nothing else is posted after it.
    void Close(std::uint32_t now);
    bool Closing() const { return closing_; }
    // A game has ended: sometimes the player closes the window on the game-over screen.
    void OnGameOver(std::uint32_t now);

    // The answers typed into one game's name dialog, in order; empty means no dialog can be shown.
    std::vector<std::string> NameAnswers();
    // Where the next run's clock starts: anywhere, sometimes just before the counter wraps.
    std::uint32_t StartTick();

    // Commands and close requests posted and not yet taken by the checks, in the order they fall
    // due.
    std::vector<PostedCommand>& Commands() { return commands_; }

private:
    struct Key {
        int code = 0;
        bool down = false;
        std::uint32_t releaseAt = 0;
        std::uint32_t nextRepeat = 0;
    };
    enum class Pilot { Wander, Hunt, SeekPickup, Hold };

    bool Chance(double p);
    std::uint32_t Between(std::uint32_t low, std::uint32_t high);  // inclusive
    std::uint32_t HoldTime(int code);
    double PressRate(int code, Phase phase) const;
    void Press(Key& key, std::uint32_t at);
    void StepKey(Key& key, std::uint32_t now, std::uint32_t end, Phase phase);
    void Steer(std::uint32_t now, std::uint32_t end);
    void Chord(std::uint32_t now, std::uint32_t end);
    void PostCommand(std::uint32_t due, std::uint32_t code);
    std::uint32_t RandomCommand();
    std::string Name(std::size_t length);

    std::mt19937_64 rng_;
    double closeRate_;
    std::array<Key, 12> keys_{};
    Pilot pilot_ = Pilot::Wander;
    std::uint32_t pilotUntil_ = 0;
    // The second key of a chord the player is playing, and when it goes down.
    int chordKey_ = -1;
    std::uint32_t chordAt_ = 0;
    bool closing_ = false;
    std::vector<PostedCommand> commands_;
};
