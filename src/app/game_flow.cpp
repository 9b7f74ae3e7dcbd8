#include "app/game_flow.h"

#include "app/shell.h"
#include "gfx/canvas.h"
#include "gfx/starfield.h"
#include "player/ship.h"
#include "raster/shapes.h"

int waveCounter = 0;

namespace {

std::uint32_t titleStartTick = 0;
std::uint32_t gameOverStartTick = 0;

constexpr raster::Color kYellow = raster::Rgb(255, 255, 0);
constexpr raster::Color kGameOverRed = 0x0A0AFF;
constexpr raster::Rect kTitleRect{0, 0, 486, 71};

// Held now, or pressed since the previous query.
bool AttackKeyActive() {
    return platform::GetAsyncKeyState(kAttackKey) != 0;
}

bool GuardPassed(std::uint32_t since) {
    return platform::GetTickCount() - since > 500;
}

}  // namespace

TitlePicture LoadTitlePicture() {
    TitlePicture title;
    title.bitmap = theCanvas.LoadBitmapFile("title.bmp");
    title.mask = theCanvas.MakeMask(title.bitmap, kTitleRect);
    return title;
}

void DrawTitleFrame(const TitlePicture& title) {
    EraseStars();
    playerShip.Erase(theCanvas);
    MoveAndDrawStars();
    playerShip.Draw(theCanvas);
    theCanvas.DrawSprite(title.bitmap, title.mask, theCanvas.clientRect.right / 2 - 243, 90,
                         kTitleRect);
    theCanvas.DrawText("Press Attack to begin!", 247, 250, true, kYellow, 0);
    theCanvas.Present(true);
}

void TitleScreen() {
    titleStartTick = platform::GetTickCount();
    AttackKeyActive();  // forgets a press made before the screen began
    TitlePicture title = LoadTitlePicture();
    playerShip.ResetScore();
    playerShip.Reset(theCanvas, 310, 360);
    waveCounter = 0;

    while (!quitFlag) {
        const std::uint32_t t0 = platform::GetTickCount();
        DrainMessages(true);
        DrawTitleFrame(title);
        if (AttackKeyActive() && GuardPassed(titleStartTick)) break;
        PaceFrame(t0);
    }
    theCanvas.DrawRect(erasePen, eraseBrush, theCanvas.clientRect);
}

void GameFrame() {
    EraseStars();
    playerShip.Erase(theCanvas);
    MoveAndDrawStars();
    playerShip.DrawHud(theCanvas);
    playerShip.Update(theCanvas);
    playerShip.Draw(theCanvas);
    theCanvas.Present(clearRequest);
    clearRequest = false;
}

void GameOverScreen() {
    gameOverStartTick = platform::GetTickCount();
    AttackKeyActive();

    while (!quitFlag) {
        const std::uint32_t t0 = platform::GetTickCount();
        DrainMessages(true);
        EraseStars();
        MoveAndDrawStars();
        playerShip.DrawHud(theCanvas);
        theCanvas.DrawText("G A M E   O V E R", 260, theCanvas.clientRect.bottom / 2 - 10, true,
                           kGameOverRed, 0);
        theCanvas.DrawText("Press Attack to restart.", 250, 380, true, kYellow, 0);
        theCanvas.Present(true);
        if (AttackKeyActive() && GuardPassed(gameOverStartTick)) break;
        PaceFrame(t0);
    }
    TitleScreen();
}
