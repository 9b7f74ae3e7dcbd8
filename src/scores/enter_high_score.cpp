#include "scores/enter_high_score.h"

#include <string>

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
    SaveResult result = SaveNewEntry(kScoreFileName, nameBuffer, score);
    const bool written = result.outcome == SaveOutcome::Saved;
    if (!platform::EndStoredFileTurn(written) && written)
        result = {SaveOutcome::Failed, platform::StoreFailure::NotKept, false};
    // Told once the turn is over: a box never stands inside one.
    if (result.outcome == SaveOutcome::Failed) {
        const std::string text = SaveFailureText(kScoreFileName, result);
        platform::MessageBox(text.c_str(), kSaveFailureCaption, owner);
    }
}
