#include "WriteFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <mutex>

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

namespace {
std::string Reason(int error) {
    return std::strerror(error);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names: itself, or the end of its chain of links. Only
// the last component needs resolving: rename and open follow links in the
// folders on the way.
bool ResolveTarget(const std::string& path, std::string& target, std::string& error) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        target = path;
        return true;
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        error =
            errno == ENOENT ? "it is a symbolic link to a file that does not exist" : Reason(errno);
        return false;
    }
    target = resolved;
    return true;
}

std::string NotRegular(mode_t mode) {
    const char* kind = S_ISDIR(mode)                    ? "a directory, "
                       : S_ISFIFO(mode)                 ? "a FIFO, "
                       : S_ISSOCK(mode)                 ? "a socket, "
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device, "
                                                        : "";
    return std::string(kind) + "not a regular file";
}

}  // namespace

namespace {
// 32 random bits: the kernel's, or else the clock's and the process's.
std::uint32_t RandomBits() {
    std::uint32_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits))
        return bits;
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(now.tv_nsec) ^ static_cast<std::uint32_t>(::getpid()) << 16;
}
}  // namespace

// ".tessaly-" and eight random hex digits: short whatever the name's
// length, plainly this program's, and another each time, so that two
// writers to one file never share one.
std::string TemporaryFileFor(const std::string& target) {
    char random[9];
    std::snprintf(random, sizeof random, "%08x", static_cast<unsigned>(RandomBits()));
    const std::string folder = FolderOf(target);
    return (folder == "/" ? "" : folder) + "/.tessaly-" + random + ".tmp";
}

namespace {

// The temporary file of the write in progress, for the signal handler, and
// the dispositions it replaced.
char pendingTemporary[PATH_MAX + 1];
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction replaced[std::size(kCleanupSignals)];
bool handled[std::size(kCleanupSignals)];

void RemoveTemporaryAndDie(int signal) {
    ::unlink(pendingTemporary);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// While it lives, the signals that would end the program remove the
// temporary file first. A signal the program ignores or handles itself is
// left to it.
class CleanupOnSignal {
public:
    explicit CleanupOnSignal(const std::string& temporary) {
        if (temporary.size() > PATH_MAX) return;
        std::memcpy(pendingTemporary, temporary.c_str(), temporary.size() + 1);
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryAndDie;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
            handled[i] = ::sigaction(kCleanupSignals[i], nullptr, &replaced[i]) == 0 &&
                         replaced[i].sa_handler == SIG_DFL &&
                         ::sigaction(kCleanupSignals[i], &action, nullptr) == 0;
        }
    }
    ~CleanupOnSignal() {
        for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
            if (handled[i]) ::sigaction(kCleanupSignals[i], &replaced[i], nullptr);
        pendingTemporary[0] = '\0';
    }
    CleanupOnSignal(const CleanupOnSignal&) = delete;
    CleanupOnSignal& operator=(const CleanupOnSignal&) = delete;
};

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A temporary file of this write's own beside the target: O_EXCL never
// takes another writer's file, nor follows a link someone put in its place;
// a name already there is drawn again.
int CreateTemporary(const std::string& target, std::string& temporary) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = TemporaryFileFor(target);
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The replaced file's owner and group where the user may set them (root
// may; others only a group they belong to), and its permissions without the
// set-ID bits, which must not pass to content the user wrote.
void KeepOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    (void)::fchmod(fd, old.st_mode & 01777 & ~(S_ISUID | S_ISGID));
}

// Every name of a hard-linked file must see the new bytes: they are copied
// into it in place, now that a whole copy is safe on the disk.
bool WriteInPlace(const std::string& target, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    bool done = WriteAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
                ::fsync(fd) == 0;
    const int failure = errno;
    if (::close(fd) != 0) done = false;
    errno = done ? 0 : failure;
    return done;
}

// Where the bytes must go, and what is there now, after the checks every
// write makes first.
struct Destination {
    std::string target;
    bool exists = false;
    struct stat old {};
};

bool Examine(const std::string& path, WriteKind kind, Destination& destination,
             std::string& error) {
    if (kind == WriteKind::PrivateFile) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            error = "it is a symbolic link, which is not written through";
            return false;
        }
        destination.target = path;
    } else if (!ResolveTarget(path, destination.target, error)) {
        return false;
    }
    const char* target = destination.target.c_str();
    destination.exists = ::stat(target, &destination.old) == 0;
    if (!destination.exists && errno != ENOENT) {
        error = Reason(errno);
        return false;
    }
    if (destination.exists && !S_ISREG(destination.old.st_mode)) {
        error = NotRegular(destination.old.st_mode);
        return false;
    }
    if (destination.exists && ::faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) {
        error = Reason(errno);
        return false;
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// The new bytes, whole and on the disk, in place of the old.
bool Commit(const Destination& destination, WriteKind kind, const std::string& temporary,
            std::string_view bytes, std::string& error) {
    if (destination.exists && destination.old.st_nlink > 1 && kind == WriteKind::UserFile) {
        if (WriteInPlace(destination.target, bytes)) {
            ::unlink(temporary.c_str());
            return true;
        }
        error = Reason(errno) + "; the new content is kept in " + temporary;
        return false;
    }
    if (::rename(temporary.c_str(), destination.target.c_str()) != 0) {
        error = Reason(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(FolderOf(destination.target));
    return true;
}
}  // namespace

bool CheckWritable(const std::string& path, std::string& error) {
    Destination destination;
    return Examine(path, WriteKind::UserFile, destination, error);
}

namespace {
bool WriteFileAlone(const std::string& path, std::string_view bytes, std::string& error,
                    WriteKind kind) {
    Destination destination;
    if (!Examine(path, kind, destination, error)) return false;
    std::string temporary;
    const int fd = CreateTemporary(destination.target, temporary);
    if (fd < 0) {
        // A folder that takes no new file may still hold a file the user
        // may write: it is written in place, as the shell's ">" would.
        const int refused = errno;
        if (destination.exists && kind == WriteKind::UserFile &&
            (refused == EACCES || refused == EPERM)) {
            if (WriteInPlace(destination.target, bytes)) return true;
            error = Reason(errno);
            return false;
        }
        error = "cannot write in folder " + FolderOf(destination.target) + ": " + Reason(refused);
        return false;
    }
    const CleanupOnSignal cleanup(temporary);
    // A private file keeps the temporary's own mode, 0600.
    if (kind == WriteKind::UserFile && destination.exists)
        KeepOwnerAndMode(fd, destination.old);
    else if (kind == WriteKind::UserFile)
        (void)::fchmod(fd, NewFileMode());
    int failure = 0;
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        error = Reason(failure);
        ::unlink(temporary.c_str());
        return false;
    }
    return Commit(destination, kind, temporary, bytes, error);
}
}  // namespace

// Writes take turns: the signals' clean-up names one temporary file, and the
// umask is read by setting it, for the whole process. The window's session
// is written on a thread of its own while a Save may run.
bool WriteFile(const std::string& path, std::string_view bytes, std::string& error,
               WriteKind kind) {
    static std::mutex oneAtATime;
    const std::lock_guard<std::mutex> lock(oneAtATime);
    return WriteFileAlone(path, bytes, error, kind);
}
