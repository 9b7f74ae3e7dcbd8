// The menu bar's commands and the three help texts.

#include "app/game_flow.h"
#include "app/shell.h"
#include "res/resource.h"
#include "scores/show_high_scores.h"

namespace {

// Shown exactly as written: every space and line break is part of the text.
constexpr char kControlsText[] =
    "Controls:\n"
    "\n"
    "W = Up\n"
    "S = Down\n"
    "A = Left\n"
    "D = Right\n"
    "\n"
    "G = Attack\n"
    "H = Cycle weapons\n"
    "J = Activate LimitBreak\n"
    "Ctrl = Previous weapon\n"
    "\n"
    "\n"
    "You can also choose weapons directly\n"
    "by pressing the keys 1 - 4:\n"
    "\n"
    "1 = Repeater\n"
    "2 = Laser Cannons (chained)\n"
    "3 = Laser Cannons (linked)\n"
    "4 = Homing Missiles\n"
    "\n"
    "You can use combinations of weapons\n"
    "as well, if you pick up the upgrades.\n"
    "To select an acquired combination,\n"
    "simply hold the key for one of the\n"
    "combination's weapons, and press\n"
    "the key for the other weapon.";

// The threshold of 20 is written into the text by hand and not taken from a constant, so a change
// to that rule in the game has to be repeated here.
constexpr char kLimitBreakText[] =
    "LimitBreak Help:\n"
    "\n"
    "If your shields fall below 20, your\n"
    "LimitBreak meter will begin to go down.\n"
    "When it reaches empty, a message will\n"
    "appear on the screen notifying you of\n"
    "it. Then, select a weapon and press J\n"
    "to activate the limit break. Each \n"
    "different weapon has a different\n"
    "LimitBreak, each of which is useful\n"
    "in different situations. While you do\n"
    "not use the LimitBreak, your LimitBreak\n"
    "meter will not continue to go down.";

// Adjacent literals are joined with nothing between them, so each line carries its own \n; the
// amount 2 and the count of 3 kinds are plain text too.
constexpr char kUpgradeText[] =
    "Upgrade Help:\n"
    "\n"
    "As you kill aliens, they will\n"
    "occasionally drop upgrades. There are\n"
    "3 kinds of upgrades:\n"
    "\n"
    "1. Shields - increases your shields\n"
    "                  by 2\n"
    "\n"
    "2. Combos - Allows you to use multiple\n"
    "                   weapons\n"
    "\n"
    "3. Free LimitBreak - Gives you an instant\n"
    "                               LimitBreak\n"
    "\n"
    "To pick up an upgrade, simply run into\n"
    "it, and it will perform its function.";

}  // namespace

// Reached from GameWindowProc, which passes only the low 16 bits of the message code: 0x10005
// arrives as 5. DrainMessages drops only key presses and mouse moves, so commands also get through
// during the title and game-over screens.
void HandleMenuCommand(std::uint32_t command) {
    switch (command) {
        case ID_GAME_EXIT:
            // The loops test this flag only at the start of a pass, so the rest of the current
            // pass still runs after the window is destroyed.
            quitFlag = true;
            platform::DestroyGameWindow(gameWindow);
            break;
        case ID_HELP_CONTROLS:
            platform::MessageBox(kControlsText, "Controls");
            break;
        // Skips GameOverScreen, so the running score is reset without going through
        // EnterHighScore. TitleScreen also empties the alien list and zeroes waveCounter, so the
        // next GameFrame spawns wave 1.
        case ID_GAME_NEWGAME:
            // The game stands still until the new title screen ends.
            TitleScreen();
            break;
        case ID_HELP_LIMITBREAK:
            platform::MessageBox(kLimitBreakText, "LimitBreak Help");
            break;
        case ID_HELP_UPGRADE:
            platform::MessageBox(kUpgradeText, "Upgrade Help");
            break;
        case ID_GAME_HIGHSCORES:
            ShowHighScores();
            break;
        default:
            break;  // unknown commands do nothing
    }
}
