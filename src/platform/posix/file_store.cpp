// The file store on POSIX systems: Linux for the gtk and headless hosts, and emscripten's file
// system for the web host (whose record locks always succeed: one game per page; the page makes
// its tabs take turns).

#include "platform/file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace platform {

namespace {

std::atomic<StoreProbe> probe{nullptr};
std::atomic<StoreFault> fault{nullptr};

void Step(StoreStep step, const std::string& detail) {
    if (const StoreProbe p = probe.load()) p(step, detail.c_str());
}

// The error a test makes this call fail with, set in errno; 0 to run it.
int Fault(StoreCall call, const std::string& file) {
    const StoreFault f = fault.load();
    const int error = f != nullptr ? f(call, file.c_str()) : 0;
    if (error != 0) errno = error;
    return error;
}

// What an errno means for the player. inFolder: the call made a new name in the folder.
StoreFailure FailureOf(int error, bool inFolder) {
    switch (error) {
        case EACCES:
        case EPERM:
            return inFolder ? StoreFailure::ReadOnlyFolder : StoreFailure::ReadOnlyFile;
        case EROFS:
            return StoreFailure::ReadOnlyDisk;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return StoreFailure::DiskFull;
        default:
            return StoreFailure::WriteFailed;
    }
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

// 0, or the errno of the write that failed.
int WriteAll(int fd, const std::string& file, const char* data, std::size_t size) {
    if (Fault(StoreCall::Write, file) != 0) return errno;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// The file a path names once every link is followed; a link to nothing gives the missing file
// it points to, so that saving through it creates that file. A loop of links is left as it is
// and fails where it is used.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) return path;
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

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void FlushFolder(const std::string& path) {
    // Some file systems cannot flush a folder; the rename has happened either way.
    const Fd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0) ::fsync(folder.Get());
}

// A new file beside path that no other save shares: path, the process id and a counter, made
// with O_EXCL so that nothing already there is touched. Sets errno when it fails.
Fd CreateTemporary(const std::string& path, std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
        if (Fault(StoreCall::Create, name) != 0) break;
        // 0666 less the umask: the mode a file the game creates has always had.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return Fd(fd);
        if (errno != EEXIST && errno != EINTR) break;
    }
    name.clear();
    return Fd();
}

// Writes the bytes to a temporary file beside target and renames it over target, with the
// mode and group of old when there is one. target has no links left.
StoreFailure WriteReplacing(const std::string& target, const struct stat* old,
                            std::string_view bytes) {
    std::string temporary;
    Fd out = CreateTemporary(target, temporary);
    if (out.Get() < 0) return errno == EEXIST ? StoreFailure::WriteFailed : FailureOf(errno, true);
    int error = 0;
    if (old != nullptr) {
        // The group first: a change of group may clear the mode's set-id bits. A player who is
        // no member of the old group keeps the new file in their own, as the system allows.
        struct stat made {};
        if (::fstat(out.Get(), &made) == 0 && made.st_gid != old->st_gid)
            (void)!::fchown(out.Get(), static_cast<uid_t>(-1), old->st_gid);
        if (::fchmod(out.Get(), old->st_mode & 07777) != 0) error = errno;
    }
    if (error == 0) error = WriteAll(out.Get(), temporary, bytes.data(), bytes.size());
    if (error == 0) Step(StoreStep::TemporaryWritten, temporary);
    if (error == 0 && (Fault(StoreCall::Flush, temporary) != 0 || ::fsync(out.Get()) != 0))
        error = errno;
    if (error == 0) Step(StoreStep::TemporaryFlushed, temporary);
    if (!out.Close() && error == 0) error = errno;
    if (error == 0 && (Fault(StoreCall::Rename, target) != 0 ||
                       ::rename(temporary.c_str(), target.c_str()) != 0))
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());  // made by this save, so this save removes it
        return FailureOf(error, false);
    }
    Step(StoreStep::Renamed, target);
    FlushFolder(target);
    Step(StoreStep::FolderFlushed, target);
    return StoreFailure::None;
}

// Whether the file there may be replaced by this player: None, or why not.
StoreFailure Replaceable(const std::string& target, const struct stat& info) {
    if (!S_ISREG(info.st_mode)) return StoreFailure::NotRegular;
    // The write the player's permissions would refuse is refused here too, root's aside.
    if (::access(target.c_str(), W_OK) != 0) return FailureOf(errno, false);
    return StoreFailure::None;
}

// Whether the process is stopped (a debugger, Ctrl+Z), where the system tells.
bool Stopped(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    const std::size_t paren = text.rfind(')');
    return paren != std::string::npos && paren + 2 < text.size() &&
           (text[paren + 2] == 'T' || text[paren + 2] == 't');
}

// The process holding a lock that stands in the way of this one, or 0 when the system does
// not say.
pid_t Holder(int fd) {
    struct flock probeLock {};
    probeLock.l_type = F_WRLCK;
    probeLock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_GETLK, &probeLock) != 0 || probeLock.l_type == F_UNLCK) return 0;
    return probeLock.l_pid;
}

// The process id in a temporary file's name made from base ("base.PID.N.tmp"), or 0.
pid_t MakerOf(const std::string& name, const std::string& base) {
    if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.')
        return 0;
    const std::string rest = name.substr(base.size() + 1);
    std::size_t i = 0;
    long long pid = 0;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && pid < INT_MAX)
        pid = pid * 10 + (rest[i++] - '0');
    if (i == 0 || i >= rest.size() || rest[i] != '.' || pid <= 0 || pid >= INT_MAX) return 0;
    std::size_t j = ++i;
    while (j < rest.size() && rest[j] >= '0' && rest[j] <= '9') ++j;
    if (j == i || rest.substr(j) != ".tmp") return 0;
    return static_cast<pid_t>(pid);
}

void RemoveLeftoversOf(const std::string& file) {
    const std::string folderName = FolderOf(file);
    const std::string base = BaseOf(file);
    DIR* folder = ::opendir(folderName.c_str());
    if (folder == nullptr) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        const pid_t maker = MakerOf(name, base);
        if (maker == 0 || maker == ::getpid()) continue;
        const std::string path = folderName + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const bool gone = ::kill(maker, 0) != 0 && errno == ESRCH;
        const bool old = now - info.st_mtime > static_cast<std::time_t>(kLeftoverAgeSeconds);
        if (gone || old) ::unlink(path.c_str());
    }
    ::closedir(folder);
}

}  // namespace

StoredFile ReadStoredFile(const char* path, std::size_t limit) {
    StoredFile file;
    const Fd in(OpenForReading(path));
    if (in.Get() < 0) {
        const bool missing = errno == ENOENT;
        file.state = missing ? StoredFileState::Missing : StoredFileState::Unreadable;
        file.why = missing                                ? StoreFailure::None
                   : errno == ENXIO || errno == EISDIR    ? StoreFailure::NotRegular
                                                          : StoreFailure::NotReadable;
        return file;
    }
    struct stat info {};
    file.state = StoredFileState::Unreadable;
    file.why = StoreFailure::NotReadable;
    if (::fstat(in.Get(), &info) != 0) return file;
    if (!S_ISREG(info.st_mode)) {
        file.why = StoreFailure::NotRegular;
        return file;
    }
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
    file.why = StoreFailure::None;
    return file;
}

StoredFileLock::StoredFileLock(const char* path, std::uint32_t waitMilliseconds,
                               std::uint32_t stoppedWaitMilliseconds) {
    const std::string table = FollowLinks(path);
    struct stat tableStat {};
    const bool exists = ::stat(table.c_str(), &tableStat) == 0;
    // Nothing is ever saved into a FIFO, a device or a folder: nothing is made beside one.
    if (exists && !S_ISREG(tableStat.st_mode)) {
        failure_ = StoreFailure::NotRegular;
        return;
    }
    const std::string name = table + ".lock";
    // Never removed: a game that removed it could leave two others locking two different files.
    // A new one can be locked by whoever may write the table (a family's shared table: its
    // group too), and by its maker, whose table may be read-only for now.
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 && exists) {
        (void)!::fchown(fd, static_cast<uid_t>(-1), tableStat.st_gid);
        ::fchmod(fd, (tableStat.st_mode & 0666) | 0600);
    }
    if (fd < 0 && errno == EEXIST) {
        fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            failure_ = errno == EROFS ? StoreFailure::ReadOnlyDisk : StoreFailure::LockRefused;
            return;
        }
    }
    if (fd < 0) {
        failure_ = FailureOf(errno, true);
        return;
    }
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(waitMilliseconds);
    std::optional<Clock::time_point> stoppedSince;
    bool busy = false;
    while (Fault(StoreCall::Lock, name) != 0 || ::fcntl(fd, F_SETLK, &whole) != 0) {
        if (errno != EACCES && errno != EAGAIN && errno != EINTR) {
            ::close(fd);
            failure_ = StoreFailure::LockRefused;
            return;
        }
        if (!busy) Step(StoreStep::LockBusy, name);
        busy = true;
        const auto now = Clock::now();
        const pid_t holder = Holder(fd);
        if (holder > 0 && Stopped(holder)) {
            if (!stoppedSince) stoppedSince = now;
        } else {
            stoppedSince.reset();
        }
        const bool stoppedTooLong =
            stoppedSince && now - *stoppedSince >= std::chrono::milliseconds(stoppedWaitMilliseconds);
        if (now >= deadline || stoppedTooLong) {
            ::close(fd);
            failure_ = StoreFailure::LockBusy;
            Step(StoreStep::LockTimedOut, name);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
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

void RemoveLeftovers(const char* path, const char* keepAs) {
    RemoveLeftoversOf(FollowLinks(path));
    if (keepAs != nullptr) RemoveLeftoversOf(FollowLinks(keepAs));
}

ReplaceResult ReplaceStoredFile(const char* path, std::string_view bytes, const char* keepAs,
                                std::string_view keptBytes) {
    const std::string target = FollowLinks(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (const StoreFailure why = Replaceable(target, old); why != StoreFailure::None)
            return {why, false};
    }
    if (keepAs != nullptr) {
        const std::string copy = FollowLinks(keepAs);
        struct stat copyStat {};
        const bool copyExists = ::stat(copy.c_str(), &copyStat) == 0;
        if (copyExists) {
            if (const StoreFailure why = Replaceable(copy, copyStat); why != StoreFailure::None)
                return {why, true};
        }
        // A new copy is as private as the table it keeps, and in its group.
        const StoreFailure why = WriteReplacing(
            copy, copyExists ? &copyStat : exists ? &old : nullptr, keptBytes);
        if (why != StoreFailure::None) return {why, true};
        Step(StoreStep::OldKept, copy);
    }
    return {WriteReplacing(target, exists ? &old : nullptr, bytes), false};
}

void SetStoreProbe(StoreProbe p) {
    probe.store(p);
}

void SetStoreFault(StoreFault f) {
    fault.store(f);
}

}  // namespace platform
