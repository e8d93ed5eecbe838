// Where the window's sessions live, one file per running window: the
// user's state folder ($XDG_STATE_HOME/tessaly, else ~/.local/state/tessaly),
// made private to the user. Each window holds a lock on its own
// "<id>.lock" for as long as it runs (flock: the system lets it go when the
// process ends, however it ends), so a session whose lock can be taken
// belongs to a window that is gone, and only those are offered back. Two
// windows never write the same file.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SessionFile.h"

// A lock taken with flock on a file; let go when destroyed.
class SessionLock {
public:
    // Takes the lock of the file at path, made if missing, without waiting.
    // None when another holds it or the file cannot be opened.
    static std::unique_ptr<SessionLock> Take(const std::string& path);
    ~SessionLock();
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;
    const std::string& Path() const { return path_; }

private:
    SessionLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::string path_;
    int fd_;
};

// The folder for the sessions from the environment: $XDG_STATE_HOME/tessaly
// when that is an absolute path, else $HOME/.local/state/tessaly; empty when
// neither can be known.
std::string DefaultSessionFolder();

// The session of a window that is gone, held (its lock taken) until it is
// restored, set aside or retired, so that no other window takes it too.
struct OrphanSession {
    std::string path;
    Session session;
    std::shared_ptr<SessionLock> lock;
};

// What a start found: the newest readable session of a window that is gone,
// and the messages for the ones that could not be read (each set aside).
struct FoundSessions {
    std::optional<OrphanSession> newest;
    std::vector<std::string> unreadable;
};

// Why Start refused a folder that exists: others could reach into it.
enum class FolderRefusal { None, Link, NotAFolder, OtherOwner, OthersMayWrite };

class SessionStore {
public:
    explicit SessionStore(std::string folder);

    // Makes the folder (mode 0700) and this window's own session name and
    // lock. False, with the reason, when the folder cannot be used; the
    // window then keeps no session. A folder that is a symbolic link, that
    // belongs to another user or that others may write in is not used.
    bool Start(std::string& error);
    FolderRefusal Refusal() const { return refusal_; }
    const std::string& OwnSessionPath() const { return ownSession_; }
    const std::string& Folder() const { return folder_; }

    // Finds the sessions of windows that are gone. The newest readable one is
    // claimed; the others stay for later starts, except those that ended by
    // a clean quit, which it supersedes and which are retired. A session
    // that cannot be read is renamed "unreadable-….session" with the
    // reason in `unreadable`. Stale locks with no session are removed.
    FoundSessions FindOrphans();

    // Sets the session aside as "discarded.session" (replacing the one
    // discarded before) and lets its lock go.
    bool Discard(OrphanSession& orphan, std::string& error);
    // Removes the session and its lock: its work has been taken into this
    // window's own session, or it ended by a clean quit.
    void Retire(OrphanSession& orphan);

    // The lock file that goes with a session file.
    static std::string LockPathOf(const std::string& sessionPath);

private:
    std::string folder_;
    FolderRefusal refusal_ = FolderRefusal::None;
    std::string ownSession_;
    std::unique_ptr<SessionLock> ownLock_;
};

// Writes a window's session on a thread of its own, so a write never holds
// up a keystroke. Submit hands it a snapshot to make the session from (on
// the writer's thread); one that comes while a write runs waits for the
// next write, and a newer one replaces it.
class SessionWriter {
public:
    using Snapshot = std::function<Session()>;
    // Told on the writer's thread after each write made there: the reason
    // it failed, or empty when it worked.
    using Outcome = std::function<void(const std::string& error)>;
    explicit SessionWriter(std::string path, Outcome outcome = {});
    ~SessionWriter();  // finishes the write in progress and any waiting one
    SessionWriter(const SessionWriter&) = delete;
    SessionWriter& operator=(const SessionWriter&) = delete;

    void Submit(Snapshot snapshot);
    // Waits until nothing is waiting or being written.
    void Flush();
    // Writes now, on the caller's thread, after the writes submitted before.
    bool WriteNow(const Session& session, std::string& error);
    // The reason the last write failed; empty after one that worked.
    std::string LastError() const;
    // How many writes were made (tests watch it).
    std::size_t Written() const;

private:
    struct Shared;
    std::string path_;
    std::shared_ptr<Shared> shared_;
};
