#pragma once
// The screens and the frame: the title screen, one frame of play, the game-over screen.

constexpr int kAttackKey = 0x47;  // G

// Waves started in this game; 0 after a title screen.
extern int waveCounter;

void TitleScreen();
void GameFrame();
void GameOverScreen();
