/*
 * Keeps each window's session as a file in one private folder, beside a lock file the window holds
 * while it runs. Start checks the folder and locks a fresh name. A session whose lock can be taken
 * therefore has no running window, and FindOrphans gives back the newest of these with its lock
 * still held, for Discard or Retire to finish with. Saving goes through a writer thread: Submit
 * leaves it a snapshot, while WriteNow waits for that thread to be idle and then writes on the
 * caller's own.
 */
#include "SessionStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "TextFile.h"
#include "WriteFile.h"

namespace {
constexpr std::string_view kSessionEnd = ".session";
constexpr std::string_view kLockEnd = ".lock";
constexpr std::string_view kUnreadableStart = "unreadable-";
constexpr const char* kDiscardedName = "discarded.session";
// Two memos of the largest size a memo opens, and room for the rest.
constexpr std::uint64_t kLargestSession = 2 * kLargestMemoFile + 1024 * 1024;

bool EndsWith(std::string_view text, std::string_view end) {
    // The size test comes first because the subtraction would wrap on a text shorter than `end`.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string RandomName() {
    unsigned bits = 0;
    // GRND_NONBLOCK makes the call fail rather than wait when the system has no randomness ready
    // yet; the process id and the time then serve instead. The name need not be unique, since
    // Start tries another when one is in use.
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits))
        bits = static_cast<unsigned>(::getpid()) * 2654435761u ^
               static_cast<unsigned>(::time(nullptr));
    // Eight hexadecimal digits and the closing zero.
    char name[9];
    std::snprintf(name, sizeof name, "%08x", bits);
    return name;
}

// mkdir -p, each folder it makes private to the user.
bool MakeFolders(const std::string& folder, std::string& error) {
    // The search starts at 1 to step over the root slash: "/a/b" makes "/a", then "/a/b" when no
    // slash is left.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // EEXIST also covers a plain file or a link of that name; for the last folder,
        // IsPrivateFolder tells these apart afterwards.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make " + part + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    return true;
}

// As ssh and gpg hold their folders: another user who could write in it
// could link a session's name to a file of ours, or read what is typed.
FolderRefusal RefusalOf(const struct stat& status) {
    if (S_ISLNK(status.st_mode)) return FolderRefusal::Link;
    if (!S_ISDIR(status.st_mode)) return FolderRefusal::NotAFolder;
    if (status.st_uid != ::geteuid()) return FolderRefusal::OtherOwner;
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return FolderRefusal::OthersMayWrite;
    return FolderRefusal::None;
}

const char* RefusalText(FolderRefusal refusal) {
    switch (refusal) {
        case FolderRefusal::Link: return " is a symbolic link";
        case FolderRefusal::NotAFolder: return " is not a folder";
        case FolderRefusal::OtherOwner: return " belongs to another user";
        case FolderRefusal::OthersMayWrite: return " can be written by other users";
        case FolderRefusal::None: break;
    }
    return "";
}

bool IsPrivateFolder(const std::string& folder, FolderRefusal& refusal, std::string& error) {
    struct stat status {};
    // lstat examines a link itself, where stat would follow it and RefusalOf could not see it.
    if (::lstat(folder.c_str(), &status) != 0) {
        error = "cannot examine " + folder + ": " + std::strerror(errno);
        return false;
    }
    refusal = RefusalOf(status);
    if (refusal == FolderRefusal::None) return true;
    error = folder + RefusalText(refusal);
    return false;
}

// The names are all read before FindOrphans renames or deletes anything, so its changes cannot
// disturb the listing. A folder that cannot be opened gives no names.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

bool IsOfferedSession(const std::string& name) {
    // Files set aside keep the .session ending, so they must be left out by name or they would be
    // offered again.
    return EndsWith(name, kSessionEnd) && name != kDiscardedName &&
           name.rfind(kUnreadableStart, 0) != 0;
}
}  // namespace

std::unique_ptr<SessionLock> SessionLock::Take(const std::string& path) {
    // The file is made if it is not there. O_CLOEXEC keeps a program started by this one from
    // inheriting the descriptor and holding the lock after the window is gone.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    // LOCK_NB returns at once when the lock is held. The kernel drops the lock when the last
    // descriptor for this open closes, so a crash or a kill frees it too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SessionLock>(new SessionLock(path, fd));
}

SessionLock::~SessionLock() {
    ::close(fd_);
}

std::string DefaultSessionFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // Only an absolute path counts; a relative one would depend on the working directory. With
    // neither variable usable the result is empty, which Start refuses.
    if (state != nullptr && state[0] == '/') return std::string(state) + "/tessaly";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/tessaly";
    return {};
}

SessionStore::SessionStore(std::string folder) : folder_(std::move(folder)) {}

std::string SessionStore::LockPathOf(const std::string& sessionPath) {
    // The path must end in ".session": "/s/0a1b2c3d.session" gives "/s/0a1b2c3d.lock".
    return sessionPath.substr(0, sessionPath.size() - kSessionEnd.size()).append(kLockEnd);
}

bool SessionStore::Start(std::string& error) {
    if (folder_.empty() || folder_[0] != '/') {
        error = "no folder for the session (neither XDG_STATE_HOME nor HOME is set)";
        return false;
    }
    if (!MakeFolders(folder_, error) || !IsPrivateFolder(folder_, refusal_, error)) return false;
    for (int attempt = 0; attempt < 16 && ownLock_ == nullptr; ++attempt) {
        const std::string session = folder_ + "/" + RandomName() + std::string(kSessionEnd);
        // A session file without a running window may have this name, and its lock would be free
        // to take; using it would overwrite that session.
        if (::access(session.c_str(), F_OK) == 0) continue;  // a name in use
        ownLock_ = SessionLock::Take(LockPathOf(session));
        if (ownLock_ != nullptr) ownSession_ = session;
    }
    if (ownLock_ == nullptr)
        error = "cannot lock a session in " + folder_ + ": " + std::strerror(errno);
    return ownLock_ != nullptr;
}

FoundSessions SessionStore::FindOrphans() {
    FoundSessions found;
    std::vector<OrphanSession> orphans;
    for (const std::string& name : NamesIn(folder_)) {
        const std::string path = folder_ + "/" + name;
        if (EndsWith(name, kLockEnd)) {  // a window gone before it wrote anything
            const std::string session =
                path.substr(0, path.size() - kLockEnd.size()) + std::string(kSessionEnd);
            if (::access(session.c_str(), F_OK) == 0) continue;
            // The lock of a window that still runs cannot be taken, so its file stays. This holds
            // for our own too: flock treats a second open of the file as a rival, even within one
            // process.
            if (const auto stale = SessionLock::Take(path)) ::unlink(path.c_str());
            continue;
        }
        if (!IsOfferedSession(name) || path == ownSession_) continue;
        std::shared_ptr<SessionLock> lock = SessionLock::Take(LockPathOf(path));
        if (lock == nullptr) continue;  // its window still runs
        std::string bytes, error;
        Session session;
        // The lock is taken before the reading, so that another window taking its locks the same
        // way cannot retire the session halfway.
        if (!ReadTextFile(path, bytes, error, {true, kLargestSession})) {
            if (::access(path.c_str(), F_OK) != 0) continue;  // retired by another window meanwhile
        } else if (DecodeSession(bytes, session, error)) {
            orphans.push_back({path, std::move(session), std::move(lock)});
            continue;
        }
        const std::string aside = folder_ + "/" + std::string(kUnreadableStart) + name;
        ::rename(path.c_str(), aside.c_str());
        ::unlink(lock->Path().c_str());
        found.unreadable.push_back(path + ": " + error + "; set aside as " + aside);
    }
    std::size_t newest = 0;
    // Among equal times the first one listed wins: 50, 90, 90 picks index 1.
    for (std::size_t i = 1; i < orphans.size(); ++i)
        if (orphans[i].session.savedAt > orphans[newest].session.savedAt) newest = i;
    // The newest is handed over with its lock. Of the others, those cleanly quit are deleted; the
    // rest stay on disk, and their locks are released with `orphans`, so a later search can find
    // them.
    for (std::size_t i = 0; i < orphans.size(); ++i) {
        if (i == newest)
            found.newest = std::move(orphans[i]);
        else if (orphans[i].session.cleanQuit)
            Retire(orphans[i]);
    }
    return found;
}

bool SessionStore::Discard(OrphanSession& orphan, std::string& error) {
    const std::string aside = folder_ + "/" + kDiscardedName;
    // The rename replaces a session discarded earlier, so just the latest is kept. If it fails,
    // the orphan keeps its file and its lock.
    if (::rename(orphan.path.c_str(), aside.c_str()) != 0) {
        error = "cannot set " + orphan.path + " aside: " + std::strerror(errno);
        return false;
    }
    ::unlink(LockPathOf(orphan.path).c_str());
    orphan.lock.reset();
    return true;
}

void SessionStore::Retire(OrphanSession& orphan) {
    ::unlink(orphan.path.c_str());
    ::unlink(LockPathOf(orphan.path).c_str());
    // The lock is let go last, after both files are gone. Ending between the two deletions leaves
    // a lone lock file, which FindOrphans clears.
    orphan.lock.reset();
}

struct SessionWriter::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    // Holds at most one snapshot: a newer one replaces one not yet begun, so a slow disk does not
    // build up a queue.
    std::optional<Snapshot> pending;
    // True from the taking of a snapshot until its result is recorded, while the mutex is free.
    bool busy = false;
    bool stopping = false;
    std::string lastError;
    // Counts finished attempts, failed ones included, from the thread and from WriteNow.
    std::size_t written = 0;
    std::thread thread;
};

namespace {
bool WriteSession(const std::string& path, const Session& session, std::string& error) {
    return WriteFile(path, EncodeSession(session), error, WriteKind::PrivateFile);
}
}  // namespace

SessionWriter::SessionWriter(std::string path, Outcome outcome)
    : path_(std::move(path)), shared_(std::make_shared<Shared>()) {
    // A plain pointer is enough for the thread, because the destructor joins it before letting go
    // of `shared_`.
    shared_->thread = std::thread([shared = shared_.get(), path = path_,
                                   outcome = std::move(outcome)] {
        std::unique_lock<std::mutex> lock(shared->mutex);
        while (true) {
            shared->changed.wait(lock, [shared] { return shared->pending || shared->stopping; });
            // Stopping matters only once nothing is pending, so a snapshot submitted before the
            // destructor still gets written.
            if (!shared->pending) return;
            Snapshot snapshot = std::move(*shared->pending);
            // Moving from the optional's value leaves the optional full; without the reset the
            // same slot would be taken again.
            shared->pending.reset();
            shared->busy = true;
            lock.unlock();
            std::string error;
            try {
                // The snapshot is called here, on the writer thread and without the mutex, so what
                // it captures must be usable from this thread. Submit need not wait for the
                // encoding or the disk.
                WriteSession(path, snapshot(), error);
            } catch (...) {
                error = "no memory to write the session";
            }
            try {
                // Also runs on the writer thread, with `busy` still set: an outcome that called
                // Flush would wait for itself.
                if (outcome) outcome(error);
            } catch (...) {  // no memory to tell it: the next write tells
            }
            lock.lock();
            shared->busy = false;
            shared->lastError = error;
            ++shared->written;
            shared->changed.notify_all();
        }
    });
}

SessionWriter::~SessionWriter() {
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stopping = true;
    }
    // The thread and Flush wait on the same condition, so all are woken; waking one might pick the
    // wrong waiter.
    shared_->changed.notify_all();
    shared_->thread.join();
}

void SessionWriter::Submit(Snapshot snapshot) {
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->pending = std::move(snapshot);
    }
    shared_->changed.notify_all();
}

void SessionWriter::Flush() {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->changed.wait(lock, [this] { return !shared_->pending && !shared_->busy; });
}

bool SessionWriter::WriteNow(const Session& session, std::string& error) {
    // Waiting first keeps an older snapshot from landing on top of this session. No Submit may
    // come in from another thread until this returns, as the write below does not hold the mutex.
    Flush();
    const bool written = WriteSession(path_, session, error);
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    // A success clears the error an earlier write left. The outcome callback is not called for
    // this write.
    shared_->lastError = written ? std::string() : error;
    ++shared_->written;
    return written;
}

std::string SessionWriter::LastError() const {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->lastError;
}

std::size_t SessionWriter::Written() const {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->written;
}
