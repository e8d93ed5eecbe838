// The sessions' folder: each window's own file under its own lock, what a
// start is offered back (only windows that are gone, the newest), and what
// becomes of the others, through real processes and a real kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "SessionStore.h"

namespace {
namespace fs = std::filesystem;

class SessionStoreTest : public ::testing::Test {
protected:
    ScratchFolder scratch_{"sessions"};
    const fs::path dir_ = scratch_ / "state" / "tessaly";  // made by the store

    // A window that wrote `text` into its session and is still running (or
    // ended, when the store is destroyed).
    std::unique_ptr<SessionStore> Window(const std::string& text, std::int64_t savedAt,
                                         bool clean = false) {
        auto store = std::make_unique<SessionStore>(dir_.string());
        std::string error;
        // EXPECT, since ASSERT returns without a value and does not compile in a function that has
        // to return one.
        EXPECT_TRUE(store->Start(error)) << error;
        Session session;
        session.sheet.text = text;
        session.savedAt = savedAt;
        session.cleanQuit = clean;
        // The path is asked for after Start. The writer ends with this function, while the store
        // goes to the caller, who decides how long the window runs.
        SessionWriter writer(store->OwnSessionPath());
        EXPECT_TRUE(writer.WriteNow(session, error)) << error;
        return store;
    }

    std::size_t FilesNamed(const std::string& start) const {
        std::size_t count = 0;
        // rfind from position 0 can only match at the start, so this counts names with that
        // prefix.
        for (const auto& entry : fs::directory_iterator(dir_))
            count += entry.path().filename().string().rfind(start, 0) == 0;
        return count;
    }
};
}  // namespace

TEST_F(SessionStoreTest, TheFolderIsMadePrivateAndFollowsTheEnvironment) {
    SessionStore store(dir_.string());
    std::string error;
    ASSERT_TRUE(store.Start(error)) << error;
    // Equality, so the owner has all rights and group and others have none.
    EXPECT_EQ((fs::status(dir_).permissions() & fs::perms::all), fs::perms::owner_all);
    EXPECT_EQ(fs::path(store.OwnSessionPath()).parent_path(), dir_);

    const char* state = std::getenv("XDG_STATE_HOME");
    // Copied, because the setenv calls below may invalidate the pointer getenv returned.
    const std::string kept = state == nullptr ? "" : state;
    ::setenv("XDG_STATE_HOME", "/x/state", 1);
    EXPECT_EQ(DefaultSessionFolder(), "/x/state/tessaly");
    ::setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored, as the standard says
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(DefaultSessionFolder(), "/home/u/.local/state/tessaly");
    // A variable that was not set is removed again, as setting it to nothing would not be the
    // same.
    if (state == nullptr)
        ::unsetenv("XDG_STATE_HOME");
    else
        ::setenv("XDG_STATE_HOME", kept.c_str(), 1);
}

TEST_F(SessionStoreTest, ARunningWindowsSessionIsNeverOfferedAKilledOnesIs) {
    // The child reports through this pipe that its session is written; otherwise the parent might
    // search before there is a file and pass for the wrong reason.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child inherits dir_, so both processes work in the same folder.
    const pid_t child = ::fork();
    if (child == 0) {
        // Held in a local variable, so the store lives on while the child is paused.
        auto store = Window("typed in the child", 100);
        (void)!::write(ready[1], "r", 1);
        ::pause();  // runs until killed
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    SessionStore starting(dir_.string());
    std::string error;
    ASSERT_TRUE(starting.Start(error)) << error;
    EXPECT_FALSE(starting.FindOrphans().newest) << "the child still runs";

    ::kill(child, SIGKILL);
    // SIGKILL lets no destructor run in the child. Its end is awaited before the next search,
    // which must find it gone.
    int status = 0;
    ::waitpid(child, &status, 0);
    // This result lives to the end of the test, so it is still held when the third window
    // searches.
    FoundSessions found = starting.FindOrphans();
    ASSERT_TRUE(found.newest);
    EXPECT_EQ(found.newest->session.sheet.text, "typed in the child");
    // Claimed: a third window starting meanwhile does not get it too.
    SessionStore third(dir_.string());
    ASSERT_TRUE(third.Start(error));
    EXPECT_FALSE(third.FindOrphans().newest);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(SessionStoreTest, TheNewestIsOfferedOlderCrashesWaitCleanQuitsAreRetired) {
    // The returned stores are dropped at once, so all three windows are gone before the search,
    // and only their times and clean flags tell them apart.
    Window("older crash", 100);
    Window("old clean quit", 150, true);
    Window("newest crash", 200);
    SessionStore store(dir_.string());
    std::string error;
    ASSERT_TRUE(store.Start(error));
    FoundSessions found = store.FindOrphans();
    ASSERT_TRUE(found.newest);
    EXPECT_EQ(found.newest->session.sheet.text, "newest crash");
    store.Retire(*found.newest);

    found = store.FindOrphans();
    ASSERT_TRUE(found.newest);
    // The clean quit, saved at 150, is newer than this crash at 100 and is still passed over.
    EXPECT_EQ(found.newest->session.sheet.text, "older crash");
    ASSERT_TRUE(store.Discard(*found.newest, error)) << error;
    EXPECT_FALSE(store.FindOrphans().newest);
    // Set aside, not deleted; only this window's own lock is left besides.
    EXPECT_EQ(FilesNamed("discarded.session"), 1u);
    std::size_t locks = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
        locks += entry.path().extension() == ".lock";
    // The windows that are gone must not leave their lock files behind.
    EXPECT_EQ(locks, 1u);
}

TEST_F(SessionStoreTest, AnUnreadableSessionIsSetAsideWithItsReason) {
    Window("fine", 100);
    const fs::path damaged = dir_ / "0badf00d.session";
    // The record announces three bytes and only two follow. The temporary stream closes at the end
    // of the statement, so the bytes are in the file before the search.
    std::ofstream(damaged) << "tessaly session 1\nsaved 3\n12";
    SessionStore store(dir_.string());
    std::string error;
    ASSERT_TRUE(store.Start(error));
    const FoundSessions found = store.FindOrphans();
    ASSERT_EQ(found.unreadable.size(), 1u);
    // The reason has to name the file, since it is all the caller gets about it.
    EXPECT_NE(found.unreadable[0].find("0badf00d.session"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir_ / "unreadable-0badf00d.session"));
    EXPECT_FALSE(fs::exists(damaged));
    // A damaged file must not keep the good session from being offered.
    ASSERT_TRUE(found.newest);
    EXPECT_EQ(found.newest->session.sheet.text, "fine");
}

TEST_F(SessionStoreTest, AFolderThatCannotBeMadeIsReported) {
    // Only the parent is made: the file written next takes the folder's own name, so creating the
    // folder has to fail.
    fs::create_directories(dir_.parent_path());
    std::ofstream(dir_.string()) << "a file where the folder should be";
    SessionStore store(dir_.string());
    std::string error;
    EXPECT_FALSE(store.Start(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SessionStore("").Start(error));
}

// A folder another user could write in, or one that is a link (to a folder
// that is otherwise fine), is never used: no lock, no session in it.
TEST_F(SessionStoreTest, AFolderOthersControlIsNotUsed) {
    fs::create_directories(dir_.parent_path());
    const fs::path elsewhere = dir_.parent_path() / "elsewhere";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"open to all", [&] { fs::create_directory(dir_), fs::permissions(dir_, fs::perms::all); },
         "can be written by other users"},
        {"open to the group",
         [&] {
             fs::create_directory(dir_);
             fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_write);
         },
         "can be written by other users"},
        {"a link",
         [&] {
             fs::create_directory(elsewhere);
             fs::permissions(elsewhere, fs::perms::owner_all);
             fs::create_directory_symlink(elsewhere, dir_);
         },
         "is a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_.parent_path());
        fs::create_directories(dir_.parent_path());
        c.make();
        SessionStore store(dir_.string());
        std::string error;
        EXPECT_FALSE(store.Start(error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(store.OwnSessionPath().empty());
        EXPECT_TRUE(fs::is_empty(dir_)) << "nothing made in it";
    }
}

// Only root can give a folder to another user.
TEST_F(SessionStoreTest, AFolderOfAnotherUserIsNotUsed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
    fs::create_directories(dir_);
    fs::permissions(dir_, fs::perms::owner_all);
    ASSERT_EQ(::chown(dir_.c_str(), 4242, 4242), 0);
    SessionStore store(dir_.string());
    std::string error;
    EXPECT_FALSE(store.Start(error));
    EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
}

// The session and its lock are the user's alone, and a session's name
// linked to another file is never written through.
TEST_F(SessionStoreTest, SessionFilesArePrivateAndNoLinkIsFollowed) {
    const mode_t umask = ::umask(022);  // under which a new file of the user's is 0644
    SessionStore store(dir_.string());
    std::string error;
    ASSERT_TRUE(store.Start(error)) << error;
    const fs::perms own = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(SessionStore::LockPathOf(store.OwnSessionPath())).permissions(), own);
    {
        SessionWriter writer(store.OwnSessionPath());
        ASSERT_TRUE(writer.WriteNow(Session{}, error)) << error;
    }
    EXPECT_EQ(fs::status(store.OwnSessionPath()).permissions(), own);

    const fs::path victim = dir_.parent_path() / "victim.txt";
    std::ofstream(victim) << "the victim's own";
    fs::remove(store.OwnSessionPath());
    fs::create_symlink(victim, store.OwnSessionPath());
    SessionWriter writer(store.OwnSessionPath());
    EXPECT_FALSE(writer.WriteNow(Session{}, error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    std::ifstream read(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(read), {}), "the victim's own");
    EXPECT_TRUE(fs::is_symlink(store.OwnSessionPath()));
    ::umask(umask);
}
