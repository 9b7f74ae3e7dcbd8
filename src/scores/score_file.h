#pragma once
// scores.dat on disk: read without waiting on anything, replaced whole or not at all, never lost
// to a file the game could not read, and a save that does not land told in the player's words.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_store.h"
#include "scores/score_table.h"

// Opened by its bare name: the table lies in the current directory.
inline constexpr char kScoreFileName[] = "scores.dat";
// Beside a table: the bytes the game read of the last table it could not read whole and
// replaced. Its name is the table's with this added.
inline constexpr char kDamagedScoreSuffix[] = ".bad";
std::string DamagedCopyOf(std::string_view path);
// scores.dat.bad.
inline const std::string kDamagedScoreFileName = DamagedCopyOf(kScoreFileName);

enum class ScoreFileState {
    Missing,     // no file: an empty table, written when a score places
    Whole,       // every entry read: replaced as it is
    Damaged,     // read up to a line it could not take: its bytes are kept before it is replaced
    Unreadable,  // a FIFO, a device, a folder, no permission: an empty table, never replaced
};

struct ScoreFile {
    ScoreFileState state = ScoreFileState::Missing;
    ScoreTable table;
    std::string bytes;  // what was read of it, at most kScoreReadLimit bytes
    platform::StoreFailure why = platform::StoreFailure::None;  // Unreadable: why
};

// More than a file the reader can take whole: ten entries of the longest lines are 602 bytes,
// and a line that is too long stops the reading a few bytes past its limit. So the table read
// from these first bytes is the table of the whole file, and a longer file is not read whole.
inline constexpr std::size_t kScoreReadLimit = 4096;

// The file as it is now. Only a regular file is read, and it is closed when this returns.
ScoreFile ReadScoreFile(const char* path);
// Its entries; none for a file that is missing or cannot be read.
ScoreTable LoadScoreFile(const char* path);

// Replaces the file with the table: written beside it to a temporary file of this save's own,
// flushed and renamed over it (over the file a link points to), with the old file's permissions
// and group, so a program that dies or a disk that fills while it writes leaves the old table as
// it was. A file the player may not write is left alone. False when it was not replaced; no
// temporary file is then left. With kept, those bytes go to scores.dat.bad beside it first, and
// the table is not touched if they cannot.
bool SaveScoreFile(const char* path, const ScoreTable& table, const std::string* kept = nullptr);

// How long a save waits for another game's save to end while that game runs: far more than the
// slowest disk needs for ten saves (a save makes two or three flushes). A game whose save holds
// the lock past it is taken for hung.
inline constexpr std::uint32_t kScoreLockWait = 20000;
// How long a save waits while the game holding the lock is stopped (halted in a debugger, or by
// Ctrl+Z), where the system tells.
inline constexpr std::uint32_t kScoreLockStoppedWait = 1500;

enum class SaveOutcome {
    Saved,
    NotPlaced,  // the score has no place in the table as it is now: nothing to save
    Failed,     // the save did not land: the table on disk is as it was
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Failed;
    platform::StoreFailure why = platform::StoreFailure::None;  // Failed: why
    bool inCopy = false;  // Failed: the copy of a damaged table could not be made
};

// One game's entry into the file, under the lock, never without it: the file read afresh, the
// entry put at its place, the table saved. Leftovers of earlier saves that no longer run are
// removed first. A file that cannot be read is not replaced; one the game read only in part
// keeps what was read of it in scores.dat.bad, and stderr says so.
SaveResult SaveNewEntry(const char* path, std::string_view name, std::int32_t score);

// What the player is told when a save did not land, naming the table: "The high-score table
// scores.dat could not be saved: the folder is read-only."
std::string SaveFailureText(const char* path, const SaveResult& result);
// The caption of that box.
inline constexpr char kSaveFailureCaption[] = "High Scores";
