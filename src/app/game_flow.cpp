#include "app/game_flow.h"

#include <algorithm>

#include "app/shell.h"
#include "core/random.h"
#include "enemies/alien.h"
#include "enemies/alien_shot.h"
#include "enemies/pickup.h"
#include "gfx/canvas.h"
#include "gfx/starfield.h"
#include "player/ship.h"
#include "raster/shapes.h"
#include "scores/enter_high_score.h"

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
    alienList.clear();
    ClearAlienShots();
    ClearPickups();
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

void SpawnWave() {
    ++waveCounter;
    // Above the top edge, wholly out of sight. A play area narrower than an alien still leaves
    // column 0.
    const int rightmost = std::max(0, theCanvas.clientRect.right - Alien::kSpriteRect.right);
    for (int i = 0; i < waveCounter; ++i) {
        alienList.emplace_back();
        const int y = RandomInRange(-250, -150);
        const int x = RandomInRange(0, rightmost);
        alienList.back().Place(theCanvas, x, y);
    }
}

void GameFrame() {
    if (alienList.empty()) SpawnWave();

    // Everything is blanked at its old place before anything moves.
    EraseStars();
    playerShip.Erase(theCanvas);
    for (const Alien& alien : alienList) alien.Erase(theCanvas);
    EraseAlienShots(theCanvas);

    MoveAndDrawStars();
    playerShip.DrawHud(theCanvas);
    UpdatePickups(theCanvas);
    for (std::size_t i = 0; i < alienList.size(); ++i) {
        alienList[i].Update(theCanvas);
        alienList[i].Draw(theCanvas);
    }
    playerShip.Update(theCanvas);
    playerShip.Draw(theCanvas);
    // A hit that ends the game runs the game-over screen and a new game's title screen in here.
    UpdateAlienShots(theCanvas);
    theCanvas.Present(clearRequest);
    clearRequest = false;
}

void GameOverScreen() {
    gameOverStartTick = platform::GetTickCount();
    AttackKeyActive();
    ClearPickups();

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
    // Also when the quit flag ended the loop: the window is gone then, so the dialog cannot be
    // shown and the entry keeps the previous name.
    EnterHighScore(playerShip.GetScore(), gameWindow);
    TitleScreen();
}
