// The one write routine, against the nodes a path can name: what it must
// replace, follow, refuse, keep, and leave behind.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "WriteFile.h"

namespace {
namespace fs = std::filesystem;

// A file that cannot be opened also reads as "", so an empty result does not prove that the file
// exists. Binary mode keeps the bytes as written.
std::string Content(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives each test a folder of its own, so that ExpectNoTemporary can look at everything a write
// left beside its target.
class WriteFileTest : public ::testing::Test {
protected:
    fs::path dir_;

    void SetUp() override {
        // The process id keeps test runs side by side apart, and the test's name keeps the tests
        // of one run apart. The folder is removed first because an id can come round again after a
        // run that left its files.
        dir_ = fs::temp_directory_path() /
               ("tessaly-write-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // A test may have narrowed the folder's rights; they are opened again so that its entries
        // can be removed.
        fs::permissions(dir_, fs::perms::all);
        fs::remove_all(dir_);
    }

    fs::path Make(const std::string& name, const std::string& content) {
        // The stream is a temporary that dies at the end of this statement, so the bytes are
        // flushed and the file closed before the path is returned.
        std::ofstream(dir_ / name, std::ios::binary) << content;
        return dir_ / name;
    }

    // Nothing of the routine's own is left in the folder.
    void ExpectNoTemporary() {
        // rfind with position 0 can match only at the start of the name, so this asks whether the
        // name begins with the prefix.
        for (const auto& entry : fs::directory_iterator(dir_))
            EXPECT_EQ(entry.path().filename().string().rfind(".tessaly-", 0), std::string::npos)
                << entry.path();
    }
};

// Runs `work` as the user nobody (when the tests run as root, as CI does),
// so that permissions apply; gives the child's exit status.
int AsUnprivilegedUser(const std::function<bool()>& work) {
    // Without root the work runs in this process, where permissions already apply. As root it runs
    // in a child, so the parent keeps its rights for the checks and the clean-up. What the work
    // writes to captured variables is then lost with the child, so it must judge its own error
    // text and return the verdict.
    if (::geteuid() != 0) return work() ? 0 : 1;
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. _exit ends the child without running the test program's exit handlers or flushing
        // buffers copied from the parent.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit status; -1 keeps it from passing for a success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST_F(WriteFileTest, ReplacesARegularFileAndMakesANewOne) {
    const fs::path old = Make("old.txt", "old content");
    std::string error;
    ASSERT_TRUE(WriteFile(old.string(), "new", error)) << error;
    EXPECT_EQ(Content(old), "new");
    ASSERT_TRUE(WriteFile((dir_ / "fresh.txt").string(), "", error)) << error;
    // Content would give "" for a missing file too, so the test asks for the file itself.
    EXPECT_TRUE(fs::is_regular_file(dir_ / "fresh.txt"));
    ExpectNoTemporary();
}

TEST_F(WriteFileTest, RefusesWhatIsNotARegularFileAndLeavesIt) {
    // Opening a FIFO for writing normally blocks until a reader comes, and there is none here, so
    // a routine that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir_ / "socket").string();
    // copy adds no terminating zero; the address was zeroed and its last byte is left alone, so
    // the path stays terminated.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    // bind is what makes the socket's node in the folder, and the node outlives the descriptor.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A scratch device node, where the system lets the tests make one.
    const bool device = ::mknod((dir_ / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    const struct {
        const char* name;
        const char* reason;
        std::function<bool(const fs::path&)> unchanged;
    } cases[] = {
        {"fifo", "a FIFO, not a regular file", [](const fs::path& p) { return fs::is_fifo(p); }},
        {"folder", "a directory, not a regular file",
         [](const fs::path& p) { return fs::is_directory(p); }},
        {"socket", "a socket, not a regular file",
         [](const fs::path& p) { return fs::is_socket(p); }},
        {"device", "a device, not a regular file",
         [](const fs::path& p) { return fs::is_character_file(p); }},
    };
    for (const auto& c : cases) {
        // Making a device node usually needs root, so this case is left out where mknod failed.
        if (std::string(c.name) == "device" && !device) continue;
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(WriteFile((dir_ / c.name).string(), "bytes", error));
        EXPECT_EQ(error, c.reason);
        EXPECT_TRUE(c.unchanged(dir_ / c.name));
    }
    ::close(sock);
    ExpectNoTemporary();
}

TEST_F(WriteFileTest, FollowsASymbolicLinkAndKeepsIt) {
    const fs::path real = Make("real.txt", "old");
    // The link's target is relative and is resolved from the link's own folder, not from the
    // working directory.
    fs::create_symlink("real.txt", dir_ / "link.txt");
    std::string error;
    ASSERT_TRUE(WriteFile((dir_ / "link.txt").string(), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
    EXPECT_EQ(Content(real), "new");

    fs::create_symlink("nowhere.txt", dir_ / "dangling.txt");
    EXPECT_FALSE(WriteFile((dir_ / "dangling.txt").string(), "new", error));
    EXPECT_EQ(error, "it is a symbolic link to a file that does not exist");
    // A refused write must not create the missing target through the link.
    EXPECT_FALSE(fs::exists(dir_ / "nowhere.txt"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.txt"));
    ExpectNoTemporary();
}

// As a user without the right, as the shell's ">" would refuse. In a folder
// that refuses new files, a file the user may write is written in place,
// as the shell would; a new file there is refused, the folder named.
TEST_F(WriteFileTest, RespectsPermissions) {
    const fs::path readOnly = Make("read-only.png", "old");
    fs::permissions(readOnly,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder is open to everyone, so a new file could be made there and renamed over the old
    // one. The refusal must therefore come from the mode of the file itself.
    fs::permissions(dir_, fs::perms::all);
    EXPECT_EQ(AsUnprivilegedUser([&] {
                  std::string error;
                  return !WriteFile(readOnly.string(), "new", error) &&
                         error == "Permission denied";
              }),
              0);
    EXPECT_EQ(Content(readOnly), "old");

    const fs::path writable = Make("writable.txt", "old");
    fs::permissions(writable, fs::perms::all);
    // With mode 0755 nobody but the owner can add or rename entries, so a temporary file beside
    // the target is out of reach for the unprivileged user, though the target itself is writable.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(AsUnprivilegedUser([&] {
                  std::string error;
                  // The second text is shorter on purpose: "new" written over "new content"
                  // without cutting the file would still read "new content".
                  return WriteFile(writable.string(), "new content", error) &&
                         WriteFile(writable.string(), "new", error);
              }),
              0);
    EXPECT_EQ(Content(writable), "new") << "written in place, the longer text cut";
    EXPECT_EQ(AsUnprivilegedUser([&] {
                  std::string error;
                  return !WriteFile((dir_ / "absent.txt").string(), "new", error) &&
                         error == "cannot write in folder " + dir_.string() + ": Permission denied";
              }),
              0);
    ExpectNoTemporary();
}

TEST_F(WriteFileTest, KeepsOwnerAndModeButNeverTheSetIdBits) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
    const fs::path file = Make("tool", "old");
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    // Changing the owner can clear the set-id bits, so the mode is set afterwards. 06755 is
    // set-user-id and set-group-id on top of 0755.
    ASSERT_EQ(::chmod(file.c_str(), 06755), 0);
    std::string error;
    ASSERT_TRUE(WriteFile(file.string(), "new", error)) << error;
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 65534U);
    EXPECT_EQ(after.st_gid, 65534U);
    // The mask drops the file type from st_mode but keeps the set-id bits, so their loss is really
    // tested.
    EXPECT_EQ(after.st_mode & 07777, 0755U);
}

TEST_F(WriteFileTest, EveryHardLinkSeesTheNewContent) {
    const fs::path first = Make("first.txt", "old");
    fs::create_hard_link(first, dir_ / "second.txt");
    std::string error;
    // Renaming a new file over second.txt would leave first.txt with the old content and a link
    // count of 1. The bytes have to go into the file that both names share.
    ASSERT_TRUE(WriteFile((dir_ / "second.txt").string(), "new and longer", error)) << error;
    EXPECT_EQ(Content(first), "new and longer");
    EXPECT_EQ(fs::hard_link_count(first), 2U);
    // Now the other way round and shorter: 5 bytes over 14, so a tail left uncut would show.
    ASSERT_TRUE(WriteFile(first.string(), "short", error)) << error;
    EXPECT_EQ(Content(dir_ / "second.txt"), "short");
    ExpectNoTemporary();
}

TEST_F(WriteFileTest, EveryValidNameWorks) {
    // 255 bytes is the usual limit for one name, so a temporary name made by adding to the
    // target's name would be too long.
    const fs::path longest = dir_ / std::string(255, 'n');
    std::string error;
    ASSERT_TRUE(WriteFile(longest.string(), "bytes", error)) << error;
    EXPECT_EQ(Content(longest), "bytes");
}

// A write removes no temporary file but its own: one another writer has
// open (or one a killed write left) stays as it is.
TEST_F(WriteFileTest, AnotherWritersTemporaryIsLeftAlone) {
    const fs::path target = Make("plot.png", "old");
    const std::string other = TemporaryFileFor(target.string());
    // A temporary in the target's folder can be renamed over it, which does not work across file
    // systems.
    EXPECT_EQ(fs::path(other).parent_path(), dir_);
    EXPECT_EQ(fs::path(other).filename().string().rfind(".tessaly-", 0), 0U);
    // The prefix has 9 characters, the varying part 8 and ".tmp" 4, which makes 21.
    EXPECT_EQ(fs::path(other).filename().string().size(), 21U) << "short: .tessaly-XXXXXXXX.tmp";
    EXPECT_NE(TemporaryFileFor(target.string()), other) << "another name each time";
    std::ofstream(other) << "half a write";
    std::string error;
    ASSERT_TRUE(WriteFile(target.string(), "new", error)) << error;
    EXPECT_EQ(Content(target), "new");
    EXPECT_EQ(Content(other), "half a write");
}

// Two processes writing one file at once, 50 times: both succeed, and the
// file is whole, as one of them wrote it.
TEST_F(WriteFileTest, WritersSideBySideNeverFailEachOther) {
    const fs::path target = Make("shared.svg", "old");
    // The lengths differ as well as the letters, so a short text written over the long one without
    // a cut shows up as a mixture.
    const std::string a(200000, 'a'), b(300000, 'b');
    for (int pair = 0; pair < 50; ++pair) {
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = ::fork();
            ASSERT_GE(children[i], 0);
            if (children[i] == 0) {
                std::string error;
                ::_exit(WriteFile(target.string(), i == 0 ? a : b, error) ? 0 : 1);
            }
        }
        // Both writers have ended before the file is read, so the content checked is the final one
        // of this pair.
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "pair " << pair;
        }
        const std::string content = Content(target);
        ASSERT_TRUE(content == a || content == b) << "pair " << pair << ": a mixture";
    }
    ExpectNoTemporary();
}
