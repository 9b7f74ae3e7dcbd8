// The file store on Windows.

#include "platform/file_store.h"

#include <atomic>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace platform {

namespace {

// Null until SetStoreProbe installs a callback. It is atomic because a save on one thread may
// report a step while another thread changes the callback.
std::atomic<StoreProbe> probe{nullptr};

// The first call, given no buffer, returns the size with the terminator: two plain letters give 3,
// so three chars are filled and the last is cut off. If the conversion fails, n is 0 and the
// one-char string shrinks to empty.
std::string Narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text.data(), n, nullptr, nullptr);
    text.resize(text.size() - 1);
    return text;
}

void Step(StoreStep step, const std::wstring& detail) {
    // Loaded once into p, so a probe cleared between the test and the call cannot lead to a call
    // through null.
    if (const StoreProbe p = probe.load()) p(step, Narrow(detail).c_str());
}

std::wstring Wide(const char* text) {
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    wide.resize(wide.size() - 1);
    return wide;
}

// Closes a handle on every path out.
class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return h_; }
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    // Clears h_ before closing, so the destructor after an explicit Close does nothing. Returns
    // true when nothing is held; false means the system reported an error on closing.
    bool Close() {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h == INVALID_HANDLE_VALUE || ::CloseHandle(h) != 0;
    }

private:
    HANDLE h_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kReplace = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// The file a link points to (the file itself when it is none), so that the new table replaces
// that file and the link stays.
std::wstring FollowLinks(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    // Access 0 is enough to ask for the name, and FILE_FLAG_BACKUP_SEMANTICS lets a directory be
    // opened too. Without FILE_FLAG_OPEN_REPARSE_POINT the open goes through the link to its
    // target.
    const Handle file(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid()) return path;
    wchar_t target[32768];
    const DWORD n = ::GetFinalPathNameByHandleW(file.Get(), target, 32768, FILE_NAME_NORMALIZED);
    // When the buffer is too small, the call returns the size it needs instead of the length
    // written, so n of 32768 or more means target holds no usable name.
    return n > 0 && n < 32768 ? std::wstring(target, n) : path;
}

bool WriteAll(HANDLE file, const char* data, std::size_t size) {
    while (size > 0) {
        // WriteFile takes a 32-bit count, so large data goes in pieces of at most 1 GiB; 2.5 GiB
        // needs at least three writes.
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        // A write that succeeds with zero bytes would make no progress and loop forever, so it
        // counts as a failure.
        if (!::WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// A new file beside path that no other save shares: path, the process id and a counter, made
// with CREATE_NEW so that nothing already there is touched.
Handle CreateTemporary(const std::wstring& path, std::wstring& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." +
               std::to_wstring(counter++) + L".tmp";
        const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return Handle(h);
        // Only a name already taken is worth another try with the next counter value; other errors
        // end the loop. Failure leaves name empty and returns an invalid Handle.
        if (::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    name.clear();
    return Handle();
}

// The old file's bytes to their copy, replacing an older copy the same way.
bool KeepCopy(const std::wstring& source, const std::wstring& copy) {
    const std::wstring target = FollowLinks(copy);
    const DWORD old = ::GetFileAttributesW(target.c_str());
    if (old != INVALID_FILE_ATTRIBUTES &&
        (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    std::wstring temporary;
    {
        // Opened with no sharing, so the inner block must close it before CopyFileW can write to
        // the same name.
        const Handle reserved = CreateTemporary(target, temporary);
        if (!reserved.Valid()) return false;
    }
    // Copied over the name this save reserved, flushed before the rename.
    bool ok = ::CopyFileW(source.c_str(), temporary.c_str(), FALSE) != 0;
    if (ok) {
        // CopyFileW has closed its own handles, so the copy is reopened to flush it;
        // FlushFileBuffers needs write access.
        const Handle out(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        ok = out.Valid() && ::FlushFileBuffers(out.Get()) != 0;
    }
    ok = ok && ::MoveFileExW(temporary.c_str(), target.c_str(), kReplace) != 0;
    if (!ok) ::DeleteFileW(temporary.c_str());
    return ok;
}

}  // namespace

StoredFile ReadStoredFile(const char* path, std::size_t limit) {
    StoredFile file;
    const Handle in(::CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.Valid()) {
        const DWORD error = ::GetLastError();
        file.state = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                         ? StoredFileState::Missing
                         : StoredFileState::Unreadable;
        return file;
    }
    // Set in advance so that the early returns below report Unreadable with no bytes; only a
    // complete read changes it.
    file.state = StoredFileState::Unreadable;
    if (::GetFileType(in.Get()) != FILE_TYPE_DISK) return file;
    // One byte more than the limit tells a full file from a longer one. With limit 10, a 10-byte
    // file gives got 10 and cut false; a 12-byte file stops at 11, sets cut and keeps 10 bytes.
    std::string bytes(limit + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::size_t want = bytes.size() - got;
        DWORD n = 0;
        if (!::ReadFile(in.Get(), bytes.data() + got,
                        want > (1u << 30) ? (1u << 30) : static_cast<DWORD>(want), &n, nullptr))
            return file;
        if (n == 0) break;
        got += n;
    }
    file.cut = got > limit;
    bytes.resize(file.cut ? limit : got);
    file.bytes = std::move(bytes);
    file.state = StoredFileState::Read;
    return file;
}

StoredFileLock::StoredFileLock(const char* path, std::uint32_t waitMilliseconds) {
    // The lock is on a neighbouring file because a save renames a new file over the table, and a
    // lock on the old one would not cover its successor. Links are followed first, so a link and
    // its target share one lock.
    const std::wstring name = FollowLinks(Wide(path)) + L".lock";
    // Never removed: a game that removed it could leave two others locking two different files.
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const ULONGLONG deadline = ::GetTickCount64() + waitMilliseconds;
    bool busy = false;
    for (;;) {
        OVERLAPPED whole{};
        // Locks the single byte at offset 0; Windows allows a range past the end, so the lock file
        // can stay empty.
        if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &whole))
            break;
        if (::GetLastError() != ERROR_LOCK_VIOLATION && ::GetLastError() != ERROR_IO_PENDING) {
            ::CloseHandle(file);
            return;
        }
        if (!busy) Step(StoreStep::LockBusy, name);
        busy = true;
        // Checked after an attempt, so a wait of 0 still tries once before timing out.
        if (::GetTickCount64() >= deadline) {
            ::CloseHandle(file);
            timedOut_ = true;
            Step(StoreStep::LockTimedOut, name);
            return;
        }
        ::Sleep(5);
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    Step(StoreStep::Locked, name);
}

StoredFileLock::~StoredFileLock() {
    if (handle_ == kNone) return;
    const HANDLE file = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED whole{};
    ::UnlockFileEx(file, 0, 1, 0, &whole);
    ::CloseHandle(file);
    Step(StoreStep::Unlocked, L"");
}

ReplaceResult ReplaceStoredFile(const char* path, std::string_view bytes, const char* keepOldAs) {
    const std::wstring target = FollowLinks(Wide(path));
    const DWORD old = ::GetFileAttributesW(target.c_str());
    const bool exists = old != INVALID_FILE_ATTRIBUTES;
    // Windows' MoveFileEx refuses a read-only file by itself, Wine's may not: refused here, and
    // before any copy is made.
    if (exists && (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return ReplaceResult::Refused;
    std::wstring temporary;
    // Made beside the resolved target, hence on the same volume: the final MoveFileExW has no
    // MOVEFILE_COPY_ALLOWED and cannot cross volumes.
    Handle out = CreateTemporary(target, temporary);
    if (!out.Valid()) return ReplaceResult::Failed;
    bool ok = WriteAll(out.Get(), bytes.data(), bytes.size());
    if (ok) Step(StoreStep::TemporaryWritten, temporary);
    // Flushed before the rename, or a power cut could leave the table's name on a file whose data
    // never reached the disk.
    ok = ok && ::FlushFileBuffers(out.Get()) != 0;
    if (ok) Step(StoreStep::TemporaryFlushed, temporary);
    // Close comes first in the expression so that it runs even after a failed write; the open
    // handle shares nothing and would block the rename or the delete.
    ok = out.Close() && ok;
    // The old file's attributes (hidden, archive) go to the new one.
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (ok && exists && (old & kKept)) ::SetFileAttributesW(temporary.c_str(), old & kKept);
    if (ok && exists && keepOldAs != nullptr) {
        // Copied while the old file still has its name. If this fails, the rename is skipped and
        // the old table stays in place.
        ok = KeepCopy(target, Wide(keepOldAs));
        if (ok) Step(StoreStep::OldKept, Wide(keepOldAs));
    }
    // WRITE_THROUGH: the rename is on the disk when the call returns.
    ok = ok && ::MoveFileExW(temporary.c_str(), target.c_str(), kReplace) != 0;
    if (!ok) {
        ::DeleteFileW(temporary.c_str());  // made by this save, so this save removes it
        return ReplaceResult::Failed;
    }
    Step(StoreStep::Renamed, target);
    Step(StoreStep::FolderFlushed, target);
    return ReplaceResult::Replaced;
}

void SetStoreProbe(StoreProbe p) {
    probe.store(p);
}

}  // namespace platform
