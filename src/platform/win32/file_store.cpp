// The file store on Windows: the lock is a byte range of the lock file; a file held open by
// another program is waited for a moment before the save gives up.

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

std::atomic<StoreFault> fault{nullptr};

// The error a test makes this call fail with, set as the last error; 0 to run it.
DWORD Fault(StoreCall call, const std::wstring& file) {
    const StoreFault f = fault.load();
    const int error = f != nullptr ? f(call, Narrow(file).c_str()) : 0;
    if (error != 0) ::SetLastError(static_cast<DWORD>(error));
    return static_cast<DWORD>(error);
}

// What an error means for the player. inFolder: the call made a new name in the folder.
StoreFailure FailureOf(DWORD error, bool inFolder) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
            return inFolder ? StoreFailure::ReadOnlyFolder : StoreFailure::ReadOnlyFile;
        case ERROR_WRITE_PROTECT:
            return StoreFailure::ReadOnlyDisk;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return StoreFailure::DiskFull;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return StoreFailure::HeldOpen;
        default:
            return StoreFailure::WriteFailed;
    }
}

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

std::size_t LastSeparator(const std::wstring& path) {
    return path.find_last_of(L"\\/");
}

// 0, or the error of the write that failed.
DWORD WriteAll(HANDLE file, const std::wstring& name, const char* data, std::size_t size) {
    if (Fault(StoreCall::Write, name) != 0) return ::GetLastError();
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!::WriteFile(file, data, chunk, &written, nullptr)) return ::GetLastError();
        if (written == 0) return ERROR_WRITE_FAULT;
        data += written;
        size -= written;
    }
    return 0;
}

// A new file beside path that no other save shares: path, the process id and a counter, made
// with CREATE_NEW so that nothing already there is touched. The last error tells a failure.
Handle CreateTemporary(const std::wstring& path, std::wstring& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." +
               std::to_wstring(counter++) + L".tmp";
        if (Fault(StoreCall::Create, name) != 0) break;
        const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return Handle(h);
        if (::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    name.clear();
    return Handle();
}

// Errors while another program has the file open (an editor, a backup tool, a virus scanner,
// another game reading its table): they pass, so the replace is tried again for a while.
bool HeldByAnother(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

// How long a replace is tried again while another program holds the file.
constexpr ULONGLONG kHeldRetryMilliseconds = 1000;

// The temporary file over target: a write-through move, tried again while another program
// holds the file, for about a second. (ReplaceFileW was tried here: under Wine each of its
// sharing violations leaves a file "rfNNNN.tmp" behind in the folder, 291 in 300 saves beside a
// reader; the move keeps the old file's attributes by WriteReplacing's hand.) 0 or the error.
DWORD PutInPlace(const std::wstring& temporary, const std::wstring& target) {
    if (Fault(StoreCall::Rename, target) != 0) return ::GetLastError();
    const ULONGLONG deadline = ::GetTickCount64() + kHeldRetryMilliseconds;
    for (;;) {
        if (::MoveFileExW(temporary.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        const DWORD error = ::GetLastError();
        if (!HeldByAnother(error)) return error;
        if (::GetTickCount64() >= deadline) return ERROR_SHARING_VIOLATION;
        ::Sleep(10);
    }
}

// Writes the bytes to a temporary file beside target and puts it in target's place. attributes:
// those of the file there, or INVALID_FILE_ATTRIBUTES for none.
StoreFailure WriteReplacing(const std::wstring& target, DWORD attributes, std::string_view bytes) {
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    std::wstring temporary;
    Handle out = CreateTemporary(target, temporary);
    if (!out.Valid()) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_EXISTS ? StoreFailure::WriteFailed : FailureOf(error, true);
    }
    DWORD error = WriteAll(out.Get(), temporary, bytes.data(), bytes.size());
    if (error == 0) Step(StoreStep::TemporaryWritten, temporary);
    if (error == 0 &&
        (Fault(StoreCall::Flush, temporary) != 0 || ::FlushFileBuffers(out.Get()) == 0))
        error = ::GetLastError();
    if (error == 0) Step(StoreStep::TemporaryFlushed, temporary);
    if (!out.Close() && error == 0) error = ::GetLastError();
    // The old file's attributes (hidden, archive) go to the new one.
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (error == 0 && exists && (attributes & kKept))
        ::SetFileAttributesW(temporary.c_str(), attributes & kKept);
    if (error == 0) error = PutInPlace(temporary, target);
    if (error != 0) {
        ::DeleteFileW(temporary.c_str());  // made by this save, so this save removes it
        return FailureOf(error, false);
    }
    Step(StoreStep::Renamed, target);
    Step(StoreStep::FolderFlushed, target);
    return StoreFailure::None;
}

// Whether the file there may be replaced: None, or why not. Windows' MoveFileEx refuses a
// read-only file by itself, Wine's may not: refused here, and before any copy is made.
StoreFailure Replaceable(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return StoreFailure::NotRegular;
    if (attributes & FILE_ATTRIBUTE_READONLY) return StoreFailure::ReadOnlyFile;
    return StoreFailure::None;
}

// The process id in a temporary file's name made from base ("base.PID.N.tmp"), or 0.
DWORD MakerOf(const std::wstring& name, const std::wstring& base) {
    if (name.size() <= base.size() + 1 || _wcsnicmp(name.c_str(), base.c_str(), base.size()) != 0 ||
        name[base.size()] != L'.')
        return 0;
    const std::wstring rest = name.substr(base.size() + 1);
    std::size_t i = 0;
    unsigned long long pid = 0;
    while (i < rest.size() && rest[i] >= L'0' && rest[i] <= L'9' && pid < 0xFFFFFFFFull)
        pid = pid * 10 + static_cast<unsigned>(rest[i++] - L'0');
    if (i == 0 || i >= rest.size() || rest[i] != L'.' || pid == 0 || pid >= 0xFFFFFFFFull)
        return 0;
    std::size_t j = ++i;
    while (j < rest.size() && rest[j] >= L'0' && rest[j] <= L'9') ++j;
    if (j == i || _wcsicmp(rest.c_str() + j, L".tmp") != 0) return 0;
    return static_cast<DWORD>(pid);
}

bool ProcessGone(DWORD pid) {
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

void RemoveLeftoversOf(const std::wstring& file) {
    const std::size_t slash = LastSeparator(file);
    const std::wstring folder = slash == std::wstring::npos ? L"" : file.substr(0, slash + 1);
    const std::wstring base = slash == std::wstring::npos ? file : file.substr(slash + 1);
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((file + L".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    FILETIME nowTime;
    ::GetSystemTimeAsFileTime(&nowTime);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    const ULONGLONG now = ticks(nowTime);
    do {
        const DWORD maker = MakerOf(found.cFileName, base);
        if (maker == 0 || maker == ::GetCurrentProcessId()) continue;
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const ULONGLONG written = ticks(found.ftLastWriteTime);
        const bool old = now > written && now - written > kLeftoverAgeSeconds * 10000000ull;
        if (old || ProcessGone(maker)) ::DeleteFileW((folder + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

}  // namespace

StoredFile ReadStoredFile(const char* path, std::size_t limit) {
    StoredFile file;
    const Handle in(::CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.Valid()) {
        const DWORD error = ::GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        file.state = missing ? StoredFileState::Missing : StoredFileState::Unreadable;
        const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
        file.why = missing ? StoreFailure::None
                   : attributes != INVALID_FILE_ATTRIBUTES &&
                           (attributes & FILE_ATTRIBUTE_DIRECTORY)
                       ? StoreFailure::NotRegular
                       : StoreFailure::NotReadable;
        return file;
    }
    file.state = StoredFileState::Unreadable;
    file.why = StoreFailure::NotRegular;
    if (::GetFileType(in.Get()) != FILE_TYPE_DISK) return file;
    file.why = StoreFailure::NotReadable;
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
    file.why = StoreFailure::None;
    return file;
}

// The system does not tell a stopped game from a running one here: every holder is waited for
// as long as the wait allows.
StoredFileLock::StoredFileLock(const char* path, std::uint32_t waitMilliseconds, std::uint32_t) {
    const std::wstring table = FollowLinks(Wide(path));
    const DWORD attributes = ::GetFileAttributesW(table.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        failure_ = StoreFailure::NotRegular;
        return;
    }
    const std::wstring name = table + L".lock";
    // Never removed: a game that removed it could leave two others locking two different files.
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        const bool there = ::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
        failure_ = there && error == ERROR_ACCESS_DENIED ? StoreFailure::LockRefused
                                                          : FailureOf(error, true);
        return;
    }
    const ULONGLONG deadline = ::GetTickCount64() + waitMilliseconds;
    bool busy = false;
    for (;;) {
        OVERLAPPED whole{};
        if (Fault(StoreCall::Lock, name) == 0 &&
            ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &whole))
            break;
        if (::GetLastError() != ERROR_LOCK_VIOLATION && ::GetLastError() != ERROR_IO_PENDING) {
            ::CloseHandle(file);
            failure_ = StoreFailure::LockRefused;
            return;
        }
        if (!busy) Step(StoreStep::LockBusy, name);
        busy = true;
        if (::GetTickCount64() >= deadline) {
            ::CloseHandle(file);
            failure_ = StoreFailure::LockBusy;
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

void RemoveLeftovers(const char* path, const char* keepAs) {
    RemoveLeftoversOf(FollowLinks(Wide(path)));
    if (keepAs != nullptr) RemoveLeftoversOf(FollowLinks(Wide(keepAs)));
}

ReplaceResult ReplaceStoredFile(const char* path, std::string_view bytes, const char* keepAs,
                                std::string_view keptBytes) {
    const std::wstring target = FollowLinks(Wide(path));
    const DWORD old = ::GetFileAttributesW(target.c_str());
    const bool exists = old != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        if (const StoreFailure why = Replaceable(old); why != StoreFailure::None)
            return {why, false};
    }
    if (keepAs != nullptr) {
        const std::wstring copy = FollowLinks(Wide(keepAs));
        const DWORD copyOld = ::GetFileAttributesW(copy.c_str());
        if (copyOld != INVALID_FILE_ATTRIBUTES) {
            if (const StoreFailure why = Replaceable(copyOld); why != StoreFailure::None)
                return {why, true};
        }
        const StoreFailure why = WriteReplacing(copy, copyOld, keptBytes);
        if (why != StoreFailure::None) return {why, true};
        Step(StoreStep::OldKept, copy);
    }
    return {WriteReplacing(target, old, bytes), false};
}

void SetStoreProbe(StoreProbe p) {
    probe.store(p);
}

void SetStoreFault(StoreFault f) {
    fault.store(f);
}

}  // namespace platform
