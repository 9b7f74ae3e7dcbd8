/*
 * Builds the text of the high-score box from a table and shows it. The table is loaded inside a
 * stored-file turn, and formatting and display work on that copy afterwards.
 */
#include "scores/show_high_scores.h"

#include "platform/host.h"
#include "scores/score_file.h"

namespace {

constexpr char kRule[] = "------------------------";  // 24 hyphens

}  // namespace

std::string HighScoresText(const ScoreTable& table) {
    if (table.empty()) return kNoScoresText;
    std::string text = "Top 10 Scores:\n~~~~~~~~~~~";
    for (std::size_t i = 0; i < table.size(); ++i) {
        text += '\n';
        text += kRule;
        text += '\n';
        text += std::to_string(i + 1) + ". " + table[i].name + "\n    " + table[i].score;
    }
    text += '\n';
    text += kRule;
    return text;
}

std::string HighScoresText(std::istream& in) {
    return HighScoresText(ReadScoreTable(in));
}

void ShowHighScores() {
    platform::BeginStoredFileTurn();
    const ScoreTable table = LoadScoreFile(kScoreFileName);
    // Ended before the box opens, so the turn does not last until the player closes it; false
    // because nothing was written.
    platform::EndStoredFileTurn(false);
    const std::string text = HighScoresText(table);
    platform::MessageBox(text.c_str(), "High Scores");
}
