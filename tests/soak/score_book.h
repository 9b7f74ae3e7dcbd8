#pragma once
// scores.dat as the soak expects it: the file's format, the High Scores box it gives, and the
// name entry after each game, followed from the table before the game to the table after it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ScoreRow {
    std::string name;   // as written, without its line end
    std::string score;  // decimal text as written
};

// The file's bytes, or nothing when there is no file.
std::optional<std::string> ReadScoreBytes();
// The rows of a file the game wrote: every line but the last ends in CR LF, at most ten entries,
// names of at most 45 characters without control bytes, plain decimal scores from the highest
// down. False, with the reason, for anything else.
bool ParseScoreFile(const std::string& bytes, std::vector<ScoreRow>& rows, std::string& error);
std::string FormatScoreFile(const std::vector<ScoreRow>& rows);
// The High Scores box's text for the file as it is.
std::string ExpectedHighScoresText(const std::optional<std::string>& bytes);

class ScoreBook {
public:
    // The game just ended with this score; answers are what the name dialog will be told.
    // Empty when the file before it is sound, else the reason.
    std::string GameEnds(std::int32_t finalScore, std::vector<std::string> answers);
    // The name entry is done. newGameOnTheWay: a New Game ran on the game-over screen, so the
    // entry is for its fresh score of 0. windowOpen: the window was never closed meanwhile, so a
    // scripted dialog had to be shown. Empty when the file is as the rules make it.
    std::string GameEnded(bool newGameOnTheWay, bool windowOpen, int dialogsShown);

    int Entries() const { return entries_; }

private:
    std::optional<std::string> before_;
    std::vector<ScoreRow> beforeRows_;
    std::int32_t finalScore_ = 0;
    std::vector<std::string> answers_;
    // The dialog's last accepted name in this process: it stays for a dialog that cannot show.
    std::string previousName_;
    int entries_ = 0;
};
