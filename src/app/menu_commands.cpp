// The menu bar's commands.

#include "app/shell.h"
#include "res/resource.h"

void HandleMenuCommand(std::uint32_t command) {
    switch (command) {
        case ID_GAME_EXIT:
            quitFlag = true;
            platform::DestroyGameWindow(gameWindow);
            break;
        default:
            break;  // unknown commands do nothing
    }
}
