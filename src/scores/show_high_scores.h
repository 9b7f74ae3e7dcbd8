#pragma once
// The High Scores command: the table in a message box.

#include <istream>
#include <string>

#include "scores/score_table.h"

inline constexpr char kNoScoresText[] = "No scores recorded.";

// The box's text for a table: each name and score as read, so a line that came from the file
// ends in CR LF, the last score excepted; "No scores recorded." for a table without entries.
std::string HighScoresText(const ScoreTable& table);
// The box's text for the bytes of a file.
std::string HighScoresText(std::istream& in);

// Reads scores.dat and shows the table in a box captioned "High Scores", or "No scores
// recorded." for a missing file and for one that holds no entry; returns when it is closed.
void ShowHighScores();
