// The file store on POSIX systems: Linux for the gtk and headless hosts, and emscripten's file
// system for the web host (whose record locks always succeed: one game per page).

#include "platform/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <string>
#include <thread>

namespace platform {

namespace {

std::atomic<StoreProbe> probe{nullptr};

void Step(StoreStep step, const std::string& detail) {
    if (const StoreProbe p = probe.load()) p(step, detail.c_str());
}

// Closes a descriptor on every path out.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

int OpenForReading(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file a path names once every link is followed; a link to nothing gives the missing file
// it points to, so that saving through it creates that file. A loop of links is left as it is
// and fails where it is used.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof target) return path;
        std::string next(target, static_cast<std::size_t>(n));
        if (next.front() != '/') {
            const std::size_t slash = path.rfind('/');
            if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        }
        path = std::move(next);
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void FlushFolder(const std::string& path) {
    // Some file systems cannot flush a folder; the rename has happened either way.
    const Fd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0) ::fsync(folder.Get());
}

// A new file beside path that no other save shares: path, the process id and a counter, made
// with O_EXCL so that nothing already there is touched.
Fd CreateTemporary(const std::string& path, std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
        // 0666 less the umask: the mode a file the game creates has always had.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return Fd(fd);
        if (errno != EEXIST && errno != EINTR) break;
    }
    name.clear();
    return Fd();
}

// Fills a temporary file beside target and renames it over target. target has no links left.
template <typename Fill>
bool WriteReplacing(const std::string& target, const struct stat* old, Fill fill,
                    const char* keepOldAs);

// The old file's bytes to their copy, replacing an older copy the same way.
bool KeepCopy(const std::string& source, const char* copy) {
    const Fd in(OpenForReading(source));
    struct stat sourceStat {};
    if (in.Get() < 0 || ::fstat(in.Get(), &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode))
        return false;
    const std::string target = FollowLinks(copy);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0)) return false;
    // A new copy is as private as the table it keeps.
    struct stat modeOnly {};
    modeOnly.st_mode = sourceStat.st_mode;
    const auto copyAll = [&](int out) {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(in.Get(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            if (!WriteAll(out, buffer, static_cast<std::size_t>(n))) return false;
        }
    };
    return WriteReplacing(target, exists ? &old : &modeOnly, copyAll, nullptr);
}

template <typename Fill>
bool WriteReplacing(const std::string& target, const struct stat* old, Fill fill,
                    const char* keepOldAs) {
    std::string temporary;
    Fd out = CreateTemporary(target, temporary);
    if (out.Get() < 0) return false;
    bool ok = (old == nullptr || ::fchmod(out.Get(), old->st_mode & 07777) == 0) && fill(out.Get());
    if (ok) Step(StoreStep::TemporaryWritten, temporary);
    ok = ok && ::fsync(out.Get()) == 0;
    if (ok) Step(StoreStep::TemporaryFlushed, temporary);
    ok = out.Close() && ok;
    if (ok && keepOldAs != nullptr) {
        ok = KeepCopy(target, keepOldAs);
        if (ok) Step(StoreStep::OldKept, keepOldAs);
    }
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());  // made by this save, so this save removes it
        return false;
    }
    Step(StoreStep::Renamed, target);
    FlushFolder(target);
    Step(StoreStep::FolderFlushed, target);
    return true;
}

}  // namespace

StoredFile ReadStoredFile(const char* path, std::size_t limit) {
    StoredFile file;
    const Fd in(OpenForReading(path));
    if (in.Get() < 0) {
        file.state = errno == ENOENT ? StoredFileState::Missing : StoredFileState::Unreadable;
        return file;
    }
    struct stat info {};
    file.state = StoredFileState::Unreadable;
    if (::fstat(in.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return file;
    // One byte past the limit tells whether there is more.
    std::string bytes(limit + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(in.Get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return file;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    file.cut = got > limit;
    bytes.resize(file.cut ? limit : got);
    file.bytes = std::move(bytes);
    file.state = StoredFileState::Read;
    return file;
}

StoredFileLock::StoredFileLock(const char* path, std::uint32_t waitMilliseconds) {
    const std::string table = FollowLinks(path);
    const std::string name = table + ".lock";
    // Never removed: a game that removed it could leave two others locking two different files.
    // A new one can be locked by whoever may write the table (a family's shared table), and by
    // its maker, whose table may be read-only for now.
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    struct stat tableStat {};
    if (fd >= 0 && ::stat(table.c_str(), &tableStat) == 0)
        ::fchmod(fd, (tableStat.st_mode & 0666) | 0600);
    if (fd < 0 && errno == EEXIST) fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    bool busy = false;
    while (::fcntl(fd, F_SETLK, &whole) != 0) {
        if (errno != EACCES && errno != EAGAIN && errno != EINTR) {
            ::close(fd);
            return;
        }
        if (!busy) Step(StoreStep::LockBusy, name);
        busy = true;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            timedOut_ = true;
            Step(StoreStep::LockTimedOut, name);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    handle_ = fd;
    Step(StoreStep::Locked, name);
}

StoredFileLock::~StoredFileLock() {
    if (handle_ == kNone) return;
    // Closing the file lets go of the lock.
    ::close(static_cast<int>(handle_));
    Step(StoreStep::Unlocked, "");
}

ReplaceResult ReplaceStoredFile(const char* path, std::string_view bytes, const char* keepOldAs) {
    const std::string target = FollowLinks(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // The write the player's permissions would refuse is refused here too, root's aside.
    if (exists && (!S_ISREG(old.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return ReplaceResult::Refused;
    const auto write = [&](int out) { return WriteAll(out, bytes.data(), bytes.size()); };
    return WriteReplacing(target, exists ? &old : nullptr, write, exists ? keepOldAs : nullptr)
               ? ReplaceResult::Replaced
               : ReplaceResult::Failed;
}

void SetStoreProbe(StoreProbe p) {
    probe.store(p);
}

}  // namespace platform
