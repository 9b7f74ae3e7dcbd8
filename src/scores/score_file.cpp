#include "scores/score_file.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/file_store.h"

namespace {

// More than a file the reader can take whole: ten entries of the longest lines are 602 bytes,
// and a line that is too long stops the reading a few bytes past its limit. So the table read
// from these first bytes is the table of the whole file, and a longer file is not read whole.
constexpr std::size_t kReadLimit = 4096;

// Where a damaged table's bytes are kept: scores.dat.bad beside scores.dat.
std::string DamagedCopyOf(const char* path) {
    return std::string(path) + ".bad";
}

}  // namespace

ScoreFile ReadScoreFile(const char* path) {
    const platform::StoredFile stored = platform::ReadStoredFile(path, kReadLimit);
    ScoreFile file;
    switch (stored.state) {
        case platform::StoredFileState::Missing:
            return file;
        case platform::StoredFileState::Unreadable:
            file.state = ScoreFileState::Unreadable;
            return file;
        case platform::StoredFileState::Read:
            break;
    }
    std::istringstream in(stored.bytes);
    bool whole = false;
    file.table = ReadScoreTable(in, &whole);
    file.state = whole && !stored.cut ? ScoreFileState::Whole : ScoreFileState::Damaged;
    return file;
}

ScoreTable LoadScoreFile(const char* path) {
    return ReadScoreFile(path).table;
}

bool SaveScoreFile(const char* path, const ScoreTable& table, bool keepOld) {
    const std::string damaged = DamagedCopyOf(path);
    return platform::ReplaceStoredFile(path, FormatScoreTable(table),
                                       keepOld ? damaged.c_str() : nullptr) ==
           platform::ReplaceResult::Replaced;
}

bool SaveNewEntry(const char* path, std::string_view name, std::int32_t score) {
    const platform::StoredFileLock lock(path, kScoreLockWait);
    if (!lock.Held()) {
        std::fprintf(stderr, "zentrix: %s: %s; saving without the lock\n", path,
                     lock.TimedOut() ? "another game's save is still running"
                                     : "its lock file cannot be made");
    }
    // Afresh: another game may have saved while this one's name dialog was open.
    const ScoreFile file = ReadScoreFile(path);
    if (file.state == ScoreFileState::Unreadable) return false;
    const auto place = PlaceOf(file.table, score);
    if (!place) return false;
    const bool keepOld = file.state == ScoreFileState::Damaged;
    const bool saved =
        SaveScoreFile(path, WithNewEntry(file.table, *place, name, std::to_string(score)), keepOld);
    if (saved && keepOld) {
        std::fprintf(stderr,
                     "zentrix: %s could not be read to its end; its old bytes are kept in %s\n",
                     path, DamagedCopyOf(path).c_str());
    }
    return saved;
}
