#include "scores/enter_high_score.h"

#include "platform/host.h"
#include "scores/name_dialog.h"
#include "scores/score_file.h"

void EnterHighScore(std::int32_t score, platform::WindowHandle owner) {
    platform::BeginStoredFileTurn();
    const bool places = PlaceOf(LoadScoreFile(kScoreFileName), score).has_value();
    platform::EndStoredFileTurn(false);
    if (!places) return;
    // Whatever the dialog says, the name buffer holds the name to enter.
    platform::ShowNameDialog(owner, CommitName);
    platform::BeginStoredFileTurn();
    const bool saved = SaveNewEntry(kScoreFileName, nameBuffer, score);
    platform::EndStoredFileTurn(saved);
}
