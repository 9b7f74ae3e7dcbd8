#pragma once
// scores.dat on disk: read whole or not at all, replaced whole or not at all.

#include <filesystem>

#include "scores/score_table.h"

// Opened by its bare name: the table lies in the current directory.
inline constexpr char kScoreFileName[] = "scores.dat";

// The entries of the file; none for a file that is missing or cannot be read. The file is closed
// when this returns.
ScoreTable LoadScoreFile(const std::filesystem::path& path);

// Writes the table to the temporary file beside path (path with ".tmp" added), flushes it and
// renames it over path, so a program that dies or a disk that fills while it writes leaves the
// old table as it was. False when anything failed: the old file is then untouched and the
// temporary file gone.
bool SaveScoreFile(const std::filesystem::path& path, const ScoreTable& table);

// Where SaveScoreFile writes before the rename.
std::filesystem::path TemporaryScoreFile(const std::filesystem::path& path);
