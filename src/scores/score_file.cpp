/*
 * Reads the score table through the platform's stored-file calls and enters one new score into it
 * under a lock. Reading sorts the file into missing, whole, damaged or unreadable, and the save
 * acts on that state: the bytes of a damaged file travel with the read result into the
 * replacement, and an unreadable file ends the save. Failures come back as values, a reason plus a
 * flag for the copy, which are turned into one sentence for the player. The lock has to be held
 * before the save reads, because the entry's place is computed from that read.
 */
#include "scores/score_file.h"

#include <cstdio>
#include <sstream>
#include <string>

using platform::StoreFailure;

std::string DamagedCopyOf(std::string_view path) {
    return std::string(path) + kDamagedScoreSuffix;
}

ScoreFile ReadScoreFile(const char* path) {
    platform::StoredFile stored = platform::ReadStoredFile(path, kScoreReadLimit);
    ScoreFile file;
    switch (stored.state) {
        // A default ScoreFile already says Missing with an empty table, so a first save goes on
        // from here as usual.
        case platform::StoredFileState::Missing:
            return file;
        case platform::StoredFileState::Unreadable:
            file.state = ScoreFileState::Unreadable;
            file.why = stored.why;
            return file;
        case platform::StoredFileState::Read:
            break;
    }
    std::istringstream in(stored.bytes);
    bool whole = false;
    file.table = ReadScoreTable(in, &whole);
    // A table can parse to its end and still be Damaged: when the read was cut at the limit, the
    // parser never saw the bytes beyond it.
    file.state = whole && !stored.cut ? ScoreFileState::Whole : ScoreFileState::Damaged;
    file.bytes = std::move(stored.bytes);
    return file;
}

ScoreTable LoadScoreFile(const char* path) {
    return ReadScoreFile(path).table;
}

namespace {

// A null kept asks for no copy; a non-null one names the copy's path even when it holds no bytes.
platform::ReplaceResult Replace(const char* path, const ScoreTable& table,
                                const std::string* kept) {
    const std::string damaged = DamagedCopyOf(path);
    return platform::ReplaceStoredFile(path, FormatScoreTable(table),
                                       kept != nullptr ? damaged.c_str() : nullptr,
                                       kept != nullptr ? std::string_view(*kept) : "");
}

const char* Reason(StoreFailure why) {
    switch (why) {
        case StoreFailure::None:
            break;
        case StoreFailure::ReadOnlyFolder:
            return "the folder is read-only";
        case StoreFailure::ReadOnlyDisk:
            return "the disk is read-only";
        case StoreFailure::ReadOnlyFile:
            return "the file is read-only";
        case StoreFailure::NotReadable:
            return "the file may not be read, and saving over it would lose the scores it holds";
        case StoreFailure::NotRegular:
            return "it is a folder or a device, not a file";
        case StoreFailure::DiskFull:
            return "the disk is full";
        case StoreFailure::HeldOpen:
            return "another program has the file open";
        case StoreFailure::LockBusy:
            return "another game's save did not end";
        case StoreFailure::LockRefused:
            return "the system refused to lock its lock file";
        case StoreFailure::NotKept:
            return "the browser did not keep it";
        case StoreFailure::WriteFailed:
            return "writing it to the disk failed";
    }
    // Reached by None, whose case only breaks, and by a value outside the enumeration, so callers
    // always get text they can append.
    return "writing it to the disk failed";
}

}  // namespace

bool SaveScoreFile(const char* path, const ScoreTable& table, const std::string* kept) {
    return Replace(path, table, kept).Replaced();
}

SaveResult SaveNewEntry(const char* path, std::string_view name, std::int32_t score) {
    const std::string damaged = DamagedCopyOf(path);
    // Lives to the end of the function, so the read, the placing and the replacement all happen
    // under it.
    const platform::StoredFileLock lock(path, kScoreLockWait, kScoreLockStoppedWait);
    if (!lock.Held()) return {SaveOutcome::Failed, lock.Failure(), false};
    platform::RemoveLeftovers(path, damaged.c_str());
    // Afresh: another game may have saved while this one's name dialog was open.
    const ScoreFile file = ReadScoreFile(path);
    if (file.state == ScoreFileState::Unreadable) return {SaveOutcome::Failed, file.why, false};
    // Decided on the fresh table, so a score that placed before the dialog can fail here: 500 no
    // longer places once a full table's lowest entry is 500.
    const auto place = PlaceOf(file.table, score);
    if (!place) return {SaveOutcome::NotPlaced, StoreFailure::None, false};
    const bool keepOld = file.state == ScoreFileState::Damaged;
    const platform::ReplaceResult replaced =
        Replace(path, WithNewEntry(file.table, *place, name, std::to_string(score)),
                keepOld ? &file.bytes : nullptr);
    if (!replaced.Replaced()) return {SaveOutcome::Failed, replaced.failure, replaced.inCopy};
    // Printed only after the replacement went through; a failed save has already returned.
    if (keepOld) {
        std::fprintf(stderr,
                     "zentrix: %s could not be read to its end; what was read of it is kept in "
                     "%s\n",
                     path, damaged.c_str());
    }
    return {SaveOutcome::Saved, StoreFailure::None, false};
}

std::string SaveFailureText(const char* path, const SaveResult& result) {
    std::string text = "The high-score table " + std::string(path) + " could not be saved: ";
    // The reason belongs to the copy here, not to the table, so it stands in brackets behind the
    // copy's name.
    if (result.inCopy) {
        text += "the copy of its damaged part, " + DamagedCopyOf(path) + ", could not be made (" +
                Reason(result.why) + ").";
        return text;
    }
    text += Reason(result.why);
    // This reason ends in "its lock file", so the file's name completes it: "its lock file
    // scores.dat.lock."
    if (result.why == StoreFailure::LockRefused) text += " " + std::string(path) + ".lock";
    text += ".";
    return text;
}
