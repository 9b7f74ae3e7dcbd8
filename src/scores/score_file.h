#pragma once
// scores.dat on disk: read without waiting on anything, replaced whole or not at all, and never
// lost to a file the game could not read.

#include <cstdint>
#include <string_view>

#include "scores/score_table.h"

// Opened by its bare name: the table lies in the current directory.
inline constexpr char kScoreFileName[] = "scores.dat";
// Beside it: the bytes of the last table the game could not read whole and replaced.
inline constexpr char kDamagedScoreFileName[] = "scores.dat.bad";

enum class ScoreFileState {
    Missing,     // no file: an empty table, written when a score places
    Whole,       // every entry read: replaced as it is
    Damaged,     // read up to a line it could not take: its bytes are kept before it is replaced
    Unreadable,  // a FIFO, a device, a folder, no permission: an empty table, never replaced
};

struct ScoreFile {
    ScoreFileState state = ScoreFileState::Missing;
    ScoreTable table;
};

// The file as it is now. Only a regular file is read, and it is closed when this returns.
ScoreFile ReadScoreFile(const char* path);
// Its entries; none for a file that is missing or cannot be read.
ScoreTable LoadScoreFile(const char* path);

// Replaces the file with the table: written beside it to a temporary file of this save's own,
// flushed and renamed over it (over the file a link points to), with the old file's permissions,
// so a program that dies or a disk that fills while it writes leaves the old table as it was.
// A file the player may not write is left alone. False when it was not replaced; no temporary
// file is then left. With keepOld, the old bytes go to scores.dat.bad beside it first.
bool SaveScoreFile(const char* path, const ScoreTable& table, bool keepOld = false);

// How long a save waits for another game's save to end before it goes ahead without the lock.
inline constexpr std::uint32_t kScoreLockWait = 1500;

// One game's entry into the file, under the lock: the file read afresh, the entry put at its
// place, the table saved. A file that cannot be read is not replaced; one the game read only in
// part keeps its bytes in scores.dat.bad, and stderr says so. False when nothing was written
// (no place left for the score, a file not to be replaced, a failed save).
bool SaveNewEntry(const char* path, std::string_view name, std::int32_t score);
