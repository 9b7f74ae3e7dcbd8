/*
 * Predicts what posted menu commands and close requests should have caused and compares the boxes
 * with the headless host's record. Settle moves due commands out of the queue and into the
 * expected state, and CheckBoxes reads that state without changing it. Settle therefore has to run
 * up to the present moment before a check.
 */
#include "soak/command_ledger.h"

#include <cstddef>

#include "platform/headless/headless_host.h"
#include "res/resource.h"

namespace {

namespace hl = platform::headless;

// The signed difference keeps the order right when the 32-bit clock wraps: with t = 0xFFFFFFF0 and
// limit = 5 the difference is 21, so t is due. It holds while the two lie less than 2^31 apart.
bool DueBy(std::uint32_t t, std::uint32_t limit) {
    return static_cast<std::int32_t>(limit - t) >= 0;
}

// The help texts' lengths, written out here rather than read from the game.
std::size_t HelpTextLength(const std::string& caption) {
    if (caption == "Controls") return 486;
    if (caption == "LimitBreak Help") return 425;
    if (caption == "Upgrade Help") return 393;
    // Zero stands for a box with no fixed length, such as the high scores, and CheckBoxes then
    // skips the length.
    return 0;
}

}  // namespace

void CommandLedger::NewRun() {
    windowOpen_ = true;
    newGames_ = 0;
    expectedCaptions_.clear();
}

void CommandLedger::Settle(std::vector<PostedCommand>& posted, std::uint32_t now) {
    std::size_t taken = 0;
    // Stops at the first command not yet due, so posted must be in order of due time.
    while (taken < posted.size() && DueBy(posted[taken].due, now)) {
        // Counted before the window check, so commands due after a close are still removed from
        // the queue, without effect.
        const PostedCommand c = posted[taken++];
        // A destroyed window is sent nothing more.
        if (!windowOpen_) continue;
        if (c.code == PostedCommand::kClose) {
            windowOpen_ = false;
            continue;
        }
        // The command is the low 16 bits of the message's word.
        switch (c.code & 0xFFFFu) {
            case ID_GAME_EXIT:
                windowOpen_ = false;
                break;
            case ID_GAME_NEWGAME:
                ++newGames_;
                break;
            case ID_HELP_CONTROLS:
                expectedCaptions_.push_back("Controls");
                break;
            case ID_HELP_LIMITBREAK:
                expectedCaptions_.push_back("LimitBreak Help");
                break;
            case ID_HELP_UPGRADE:
                expectedCaptions_.push_back("Upgrade Help");
                break;
            case ID_GAME_HIGHSCORES:
                expectedCaptions_.push_back("High Scores");
                break;
            default:
                break;  // unknown numbers do nothing
        }
    }
    posted.erase(posted.begin(), posted.begin() + static_cast<std::ptrdiff_t>(taken));
}

std::string CommandLedger::CheckBoxes() const {
    const auto& boxes = hl::Boxes();
    // Equal counts come first, since the loop below indexes both lists with the same i.
    if (boxes.size() != expectedCaptions_.size()) {
        return std::to_string(boxes.size()) + " message boxes shown for " +
               std::to_string(expectedCaptions_.size()) + " commands that show one";
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].caption != expectedCaptions_[i]) {
            return "box " + std::to_string(i) + " is captioned '" + boxes[i].caption + "', not '" +
                   expectedCaptions_[i] + "'";
        }
        const std::size_t length = HelpTextLength(boxes[i].caption);
        if (length != 0 && boxes[i].text.size() != length) {
            return "the " + boxes[i].caption + " text has " + std::to_string(boxes[i].text.size()) +
                   " characters, not " + std::to_string(length);
        }
    }
    return {};
}
