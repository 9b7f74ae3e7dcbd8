// The entry point: the window, the canvas, the erase pen and brush, the title screen, then the
// frame loop until the quit flag is set.

#include "app/game_flow.h"
#include "app/shell.h"
#include "gfx/canvas.h"
#include "platform/host.h"

void StartUp() {
    using namespace platform;
    gameWindow = CreateGameWindow("Zentrix!", 640, 480, GameWindowProc);
    ShowGameWindow(gameWindow);
    theCanvas.Attach(gameWindow);
    // A shortcut may start the game in another folder than the one holding its pictures.
    theCanvas.SetPictureFolder(ProgramFolder());
    waveCounter = 0;
    eraseBrush = raster::Brush::Solid(0);
    erasePen = raster::Pen::Solid(1, 0);
}

void ShutDown() {
    eraseBrush = raster::Brush();
    erasePen = raster::Pen();
}

namespace platform {

int GameMain() {
    StartUp();
    TitleScreen();
    RunFrameLoop();
    ShutDown();
    return 0;
}

}  // namespace platform
