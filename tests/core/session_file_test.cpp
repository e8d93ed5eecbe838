// The session's bytes: what goes in comes back equal, and anything damaged,
// cut short or from another version is refused without touching the
// session it was read into.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "RecentFiles.h"
#include "SessionFile.h"

namespace {
// A session whose values are easily lost in storage; the tests below use it for the round trip and
// as the bytes to damage.
Session Awkward() {
    Session session;
    session.savedAt = 1797412345;
    session.cleanQuit = true;
    // Line breaks, record-like text, NUL, bytes that are no UTF-8.
    static constexpr char kText[] = "a=10\nend 0\n\n\0b=\xff\xfe";
    // The length is passed because the text holds a NUL, at which a plain char pointer would stop.
    // The 1 taken off is the literal's own terminator.
    session.sheet.text = std::string(kText, sizeof kText - 1);
    session.sheet.path = "/home/u/notes/sheet one.txt";
    session.sheet.modified = true;
    session.sheet.stamp = {1797412000123456789, 42};
    // Caret, anchor and scroll all differ, so two of them exchanged would break the equality.
    session.sheet.caret = 7;
    session.sheet.anchor = 3;
    session.sheet.scroll = 2;
    session.curves.text = "";
    session.graph.open = true;
    // Values that a detour through double would change: 1e-4000 is below its range, the maximum is
    // above it, and -0,1 would lose digits.
    session.graph.range = {-0.1L,    std::numeric_limits<long double>::denorm_min(),
                           1e-4000L, std::numeric_limits<long double>::max(),
                           true,     false};
    session.graph.piTicks = true;
    return session;
}
}  // namespace

TEST(SessionFile, WhatIsWrittenIsReadBackEqual) {
    for (const Session& session : {Session{}, Awkward()}) {
        Session read;
        // Old text in the target shows that decoding replaces what was there.
        read.sheet.text = "was here";
        std::string error;
        ASSERT_TRUE(DecodeSession(EncodeSession(session), read, error)) << error;
        EXPECT_EQ(read, session);
    }
}

TEST(SessionFile, DamagedBytesAreRefusedAndLeaveTheSessionAlone) {
    const std::string good = EncodeSession(Awkward());
    const std::size_t saved = good.find("saved ");
    std::string nan = good;
    // A range that is no number: the exponent's bytes all ones.
    const std::size_t xmin = nan.find("graph.xmin 20\n") + 14;
    nan.replace(xmin + 16, 4, "ff7f");
    nan.replace(xmin, 16, "0000000000000080");
    // A length of 2^64 − 1: one more wraps to 0. Declared on a text with its
    // bytes left out, the records after it read on as before, and the text
    // would be all the rest of the file.
    std::string wrap = EncodeSession(Session{});
    const std::size_t text = wrap.find("sheet.text 0\n");
    wrap.replace(text, 14, "sheet.text 18446744073709551615\n");
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"another version", "tessaly session 2" + good.substr(good.find('\n'))},
        {"cut short", good.substr(0, good.size() - 7)},
        {"no end", good.substr(0, good.rfind("end 0"))},
        {"a length past the end", good.substr(0, saved) + "saved 99999\n1\n"},
        {"a length that wraps", wrap},
        {"bytes after the end", good + "x"},
        {"a repeated record", good.substr(0, saved) + "clean 1\n0\n" + good.substr(saved)},
        {"an unknown record", good.substr(0, saved) + "colour 1\n0\n" + good.substr(saved)},
        {"a missing record", good.substr(0, good.find("graph.pi")) + "end 0\n\n"},
        {"a flag that is not 0 or 1", good.substr(0, good.find("clean 1\n") + 8) + "2" +
                                          good.substr(good.find("clean 1\n") + 9)},
        {"a range that is no number", nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session read;
        read.sheet.text = "untouched";
        std::string error;
        EXPECT_FALSE(DecodeSession(c.bytes, read, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(read.sheet.text, "untouched");
    }
}

TEST(RecentFiles, NewestFirstEachOnceAtMostEightAndNoneMissing) {
    std::vector<std::string> list;
    // Ten additions to a list of eight: /f1 and /f2 drop off the end.
    for (int i = 1; i <= 10; ++i) list = WithRecentFile(list, "/f" + std::to_string(i));
    // Already listed, so it moves to the front and pushes nothing out.
    list = WithRecentFile(list, "/f5");
    EXPECT_EQ(list,
              (std::vector<std::string>{"/f5", "/f10", "/f9", "/f8", "/f7", "/f6", "/f4", "/f3"}));
    // Stands in for the look at the disk. It judges the last character alone, so /f10 counts as 0
    // and is dropped.
    const auto odd = [](const std::string& path) { return (path.back() - '0') % 2 == 1; };
    EXPECT_EQ(WithoutMissingFiles(list, odd),
              (std::vector<std::string>{"/f5", "/f9", "/f7", "/f3"}));
}
