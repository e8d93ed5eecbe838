// The session's writer thread: snapshots made and written off the caller's
// thread, the last one always written, under ThreadSanitizer too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "ScratchFolder.h"
#include "SessionStore.h"
#include "TextFile.h"

namespace {
namespace fs = std::filesystem;

Session Read(const fs::path& path) {
    std::string bytes, error;
    Session session;
    EXPECT_TRUE(ReadTextFile(path.string(), bytes, error)) << error;
    EXPECT_TRUE(DecodeSession(bytes, session, error)) << error;
    return session;
}
}  // namespace

TEST(SessionWriter, TheLastSnapshotSubmittedIsTheOneOnDisk) {
    const ScratchFolder dir("writer");
    const fs::path path = dir / "own.session";
    std::atomic<int> made{0};
    {
        SessionWriter writer(path.string());
        for (int i = 0; i < 200; ++i)
            writer.Submit([i, &made] {
                ++made;
                Session session;
                session.sheet.text = "keystroke " + std::to_string(i);
                return session;
            });
        writer.Flush();
        EXPECT_EQ(Read(path).sheet.text, "keystroke 199");
        EXPECT_LE(made.load(), 200);  // snapshots replaced while a write ran are never made
        EXPECT_EQ(writer.Written(), static_cast<std::size_t>(made.load()));
        EXPECT_EQ(writer.LastError(), "");

        writer.Submit([] {
            Session session;
            session.sheet.text = "pending at the end";
            return session;
        });
    }  // the destructor writes what was waiting
    EXPECT_EQ(Read(path).sheet.text, "pending at the end");

    SessionWriter nowhere((dir / "no such folder" / "s.session").string());
    nowhere.Submit([] { return Session{}; });
    nowhere.Flush();
    EXPECT_NE(nowhere.LastError(), "");
}
