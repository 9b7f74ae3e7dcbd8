#pragma once
// The files the game keeps in its folder (scores.dat): read without waiting on anything, replaced
// whole under a lock that every game keeping the same file shares. What the operating system
// does for that lives behind this header, once per system rather than once per host: posix/ (the
// gtk, headless and web hosts) and win32/. What to keep, refuse and say is the caller's.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class StoredFileState {
    Missing,     // nothing of that name (or a link to nothing)
    Read,        // a regular file, read
    Unreadable,  // anything else: a FIFO, a device, a folder, no permission, a read error
};

struct StoredFile {
    StoredFileState state = StoredFileState::Missing;
    std::string bytes;  // Read: the file's first bytes, at most the limit asked for
    bool cut = false;   // Read: the file holds more than the limit
};

// Opens the file for reading without blocking, following links, and reads it only if it is a
// regular file; a FIFO or a device named like it never holds the game up.
StoredFile ReadStoredFile(const char* path, std::size_t limit);

// The lock beside a file (its name with ".lock" added, beside the file a link points to), held
// while the object lives. Waits at most the time given, in real time, for another game to let go.
class StoredFileLock {
public:
    StoredFileLock(const char* path, std::uint32_t waitMilliseconds);
    ~StoredFileLock();
    StoredFileLock(const StoredFileLock&) = delete;
    StoredFileLock& operator=(const StoredFileLock&) = delete;
    bool Held() const { return handle_ != kNone; }
    // Whether another game held it for the whole wait (false when it could not be made at all).
    bool TimedOut() const { return timedOut_; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;
    bool timedOut_ = false;
};

enum class ReplaceResult {
    Replaced,
    Refused,  // the file is there but this player may not write it, or it is no regular file
    Failed,   // a step failed; the old file is as it was and no temporary file is left
};

// Replaces the file with the bytes: written to a temporary file of this save's own beside the
// file (beside the file a link points to, so the link stays), flushed to the disk, given the old
// file's permissions, renamed over the old file, and the folder flushed. With keepOldAs, the old
// file's bytes are first copied to that name (replaced the same way), and the save fails if they
// cannot be.
ReplaceResult ReplaceStoredFile(const char* path, std::string_view bytes,
                                const char* keepOldAs = nullptr);

// The steps of the functions above, for tests that need to act between them.
enum class StoreStep {
    LockBusy,      // another game holds the lock: the wait begins
    LockTimedOut,  // the wait is over without the lock
    Locked,
    TemporaryWritten,  // the new bytes are in the temporary file
    TemporaryFlushed,
    OldKept,  // the old bytes are in their copy (keepOldAs)
    Renamed,  // the temporary file is the file now
    FolderFlushed,
    Unlocked,
};
using StoreProbe = void (*)(StoreStep step, const char* detail);
// Called at every step with the file it concerns (nullptr stops it); for tests only.
void SetStoreProbe(StoreProbe probe);

}  // namespace platform
