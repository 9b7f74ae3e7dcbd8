#include "scores/enter_high_score.h"

#include <string>

#include "scores/name_dialog.h"
#include "scores/score_file.h"

void EnterHighScore(std::int32_t score, platform::WindowHandle owner) {
    // Read whole and closed before the save renames over it (Windows refuses to replace a file
    // that is still open).
    const ScoreTable table = LoadScoreFile(kScoreFileName);
    const auto place = PlaceOf(table, score);
    if (!place) return;
    // Whatever the dialog says, the name buffer holds the name to enter.
    platform::ShowNameDialog(owner, CommitName);
    SaveScoreFile(kScoreFileName, WithNewEntry(table, *place, nameBuffer, std::to_string(score)));
}
