#include "scores/enter_high_score.h"

#include "platform/host.h"
#include "scores/name_dialog.h"
#include "scores/score_file.h"

void EnterHighScore(std::int32_t score, platform::WindowHandle owner) {
    if (!PlaceOf(LoadScoreFile(kScoreFileName), score)) return;
    // Whatever the dialog says, the name buffer holds the name to enter.
    platform::ShowNameDialog(owner, CommitName);
    if (SaveNewEntry(kScoreFileName, nameBuffer, score)) platform::KeepWrittenFiles();
}
