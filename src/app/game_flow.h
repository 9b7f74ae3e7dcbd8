#pragma once
// The screens and the frame: the title screen, one frame of play, the game-over screen.

#include "raster/bitmap.h"

constexpr int kAttackKey = 0x47;  // G

// Waves started in this game; 0 after a title screen.
extern int waveCounter;

struct TitlePicture {
    raster::Bitmap bitmap;
    raster::Bitmap mask;
};
TitlePicture LoadTitlePicture();
// One pass of the title screen's drawing, ending with the present.
void DrawTitleFrame(const TitlePicture& title);

void TitleScreen();
// Wave n of a game has n aliens, placed above the top edge.
void SpawnWave();
void GameFrame();
void GameOverScreen();
