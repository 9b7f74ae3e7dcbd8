#pragma once
// The files the game keeps in its folder (scores.dat): read without waiting on anything, replaced
// whole under a lock that every game keeping the same file shares. What the operating system
// does for that lives behind this header, once per system rather than once per host: posix/ (the
// gtk, headless and web hosts) and win32/. What to keep, refuse and say is the caller's; what
// went wrong is told here, in the system's terms made plain.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Why a file could not be read, locked or replaced.
enum class StoreFailure {
    None,
    ReadOnlyFolder,  // the folder may not be written into by this player
    ReadOnlyDisk,    // the folder is on a disk mounted read-only
    ReadOnlyFile,    // the file is there and this player may not write it
    NotReadable,     // the file is there and this player may not read it (or reading failed)
    NotRegular,      // a folder, a FIFO, a device: never read, never saved into
    DiskFull,        // no room left on the disk (or in the player's quota)
    HeldOpen,        // another program holds the file and did not let go (Windows)
    LockBusy,        // another game held the lock for the whole wait
    LockRefused,     // the lock file is there, and the system refused to lock it
    WriteFailed,     // any other failure to write, flush or rename
    NotKept,         // written, but the host could not keep it (the browser's storage refused)
};

enum class StoredFileState {
    Missing,     // nothing of that name (or a link to nothing)
    Read,        // a regular file, read
    Unreadable,  // anything else: a FIFO, a device, a folder, no permission, a read error
};

struct StoredFile {
    StoredFileState state = StoredFileState::Missing;
    std::string bytes;  // Read: the file's first bytes, at most the limit asked for
    bool cut = false;   // Read: the file holds more than the limit
    StoreFailure why = StoreFailure::None;  // Unreadable: NotRegular or NotReadable
};

// Opens the file for reading without blocking, following links, and reads it only if it is a
// regular file; a FIFO or a device named like it never holds the game up.
StoredFile ReadStoredFile(const char* path, std::size_t limit);

// The lock beside a file (its name with ".lock" added, beside the file a link points to, made
// with that file's group), held while the object lives. Never made beside a target that is no
// regular file. While another game holds it, waits as long as that game runs, up to wait
// milliseconds in real time, and only stoppedWait while that game is stopped (a game halted in
// a debugger or by Ctrl+Z, where the system tells).
class StoredFileLock {
public:
    StoredFileLock(const char* path, std::uint32_t waitMilliseconds,
                   std::uint32_t stoppedWaitMilliseconds);
    ~StoredFileLock();
    StoredFileLock(const StoredFileLock&) = delete;
    StoredFileLock& operator=(const StoredFileLock&) = delete;
    bool Held() const { return handle_ != kNone; }
    // Why it is not held: LockBusy when another game held it for the whole wait.
    StoreFailure Failure() const { return failure_; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;
    StoreFailure failure_ = StoreFailure::None;
};

// How long a temporary file of a save may stand before any later save takes it for a leftover.
inline constexpr std::uint32_t kLeftoverAgeSeconds = 300;

// Removes what earlier saves of the file left beside it (beside the file a link points to): the
// temporary files of the file and of keepAs, named by the process that made them, when that
// process is gone or the file is older than kLeftoverAgeSeconds. For a caller that holds the
// file's lock, so no save that runs can own one; this process's own are never touched.
void RemoveLeftovers(const char* path, const char* keepAs);

struct ReplaceResult {
    StoreFailure failure = StoreFailure::None;
    bool inCopy = false;  // the failure was the copy's (keepAs), before the file was touched
    bool Replaced() const { return failure == StoreFailure::None; }
};

// Replaces the file with the bytes: written to a temporary file of this save's own beside the
// file (beside the file a link points to, so the link stays), flushed to the disk, given the old
// file's permissions and group, renamed over the old file, and the folder flushed. With keepAs,
// keptBytes first replace that file the same way (a new one takes the file's permissions), and
// the file is not touched if they cannot. A file that is no regular file, or that this player
// may not write, is refused before anything is made.
ReplaceResult ReplaceStoredFile(const char* path, std::string_view bytes,
                                const char* keepAs = nullptr, std::string_view keptBytes = {});

// The steps of the functions above, for tests that need to act between them.
enum class StoreStep {
    LockBusy,      // another game holds the lock: the wait begins
    LockTimedOut,  // the wait is over without the lock
    Locked,
    TemporaryWritten,  // the new bytes are in the temporary file
    TemporaryFlushed,
    OldKept,  // the kept bytes are in their file (keepAs)
    Renamed,  // the temporary file is the file now
    FolderFlushed,
    Unlocked,
};
using StoreProbe = void (*)(StoreStep step, const char* detail);
// Called at every step with the file it concerns (nullptr stops it); for tests only.
void SetStoreProbe(StoreProbe probe);

// The system calls of a save that a test can make fail.
enum class StoreCall {
    Lock,    // the lock on the lock file, once it is open
    Create,  // a temporary file
    Write,
    Flush,
    Rename,
};
// Answers, before each such call, the error it fails with instead of running (errno on POSIX, a
// GetLastError code on Windows), or 0 to let it run; nullptr stops it. For tests only.
using StoreFault = int (*)(StoreCall call, const char* file);
void SetStoreFault(StoreFault fault);

}  // namespace platform
