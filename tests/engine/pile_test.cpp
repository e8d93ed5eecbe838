/*
 * Exercises the token list both as a stack, with Push, Pop and Peek at its end, and as a list
 * addressed by index. The two uses treat bad positions differently: InsertAt and DeleteAt move
 * them to the nearest end, while Get and Put ignore them. Tokens are held by value, names
 * included.
 */
#include <gtest/gtest.h>

#include "UPile.h"

namespace {
TNiveau Number(long double v) {
    return MakeToken(tkNumber, 0, "", v);
}
TNiveau Name(const std::string& n) {
    return MakeToken(tkIdentifier, 0, n, 0);
}

// Writes names as they are and numbers as whole numbers, which is enough for the small values used
// here.
std::string Values(const TPile& list) {
    std::string text;
    for (std::int32_t i = 0; i < list.Count; ++i) {
        TNiveau t;
        list.Get(i, t);
        text += t.Kind == tkIdentifier ? t.Name : std::to_string(static_cast<int>(t.Value));
        text += i + 1 < list.Count ? " " : "";
    }
    return text;
}

TPile ListOf(std::initializer_list<int> values) {
    TPile list;
    for (int v : values) list.Push(Number(v));
    return list;
}
}  // namespace

TEST(MakeToken, SetsExactlyTheGivenFields) {
    const TNiveau t = MakeToken(tkOperator, 7, "", 0);
    // The plain 2 pins the numeric value of tkOperator, not just its name.
    EXPECT_EQ(t.Kind, 2);
    EXPECT_EQ(t.Code, 7);
    EXPECT_EQ(t.Value, 0);
    EXPECT_TRUE(t.Name.empty());
}

TEST(TPile, PushPopAndPeekWorkAtTheTop) {
    TPile list;
    // Push returns the index of the new top: 0 for the first token, 2 for the third.
    EXPECT_EQ(list.Push(Number(1)), 0);
    list.Push(Number(2));
    EXPECT_EQ(list.Push(Number(3)), 2);
    EXPECT_EQ(list.Count, 3);
    TNiveau t;
    list.Peek(t);
    EXPECT_EQ(t.Value, 3);
    EXPECT_EQ(list.Count, 3);
    list.Pop(t);
    EXPECT_EQ(t.Value, 3);
    list.Pop(t);
    EXPECT_EQ(t.Value, 2);
    EXPECT_EQ(list.Count, 1);
    list.Clear();
    EXPECT_EQ(list.Count, 0);
    // After Clear the indices start again at 0.
    EXPECT_EQ(list.Push(Number(9)), 0);
}

TEST(TPile, InsertAtClampsToTheList) {
    struct Case {
        std::initializer_list<int> start;
        std::int32_t index;
        std::int32_t expectedIndex;
        std::string expected;
    };
    // Index 99 appends and -5 inserts at the front. The return value is the place really used, not
    // the one asked for.
    const Case cases[] = {
        {{1, 2}, 2, 2, "1 2 7"}, {{1, 2}, 99, 2, "1 2 7"}, {{1, 2}, -5, 0, "7 1 2"},
        {{}, 3, 0, "7"},         {{1, 2}, 1, 1, "1 7 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        TPile list = ListOf(c.start);
        EXPECT_EQ(list.InsertAt(Number(7), c.index), c.expectedIndex);
        EXPECT_EQ(Values(list), c.expected);
        EXPECT_EQ(list.Count, static_cast<std::int32_t>(c.start.size()) + 1);
    }
}

TEST(TPile, DeleteAtClampsToTheList) {
    // 99 and 3 both remove the last token, -1 the first. With three tokens, 3 is already one past
    // the end.
    const std::pair<std::int32_t, std::string> cases[] = {
        {99, "1 2"}, {-1, "2 3"}, {1, "1 3"}, {3, "1 2"}};
    for (const auto& [index, expected] : cases) {
        SCOPED_TRACE(index);
        TPile list = ListOf({1, 2, 3});
        list.DeleteAt(index);
        EXPECT_EQ(Values(list), expected);
        EXPECT_EQ(list.Count, 2);
    }
    TPile empty;
    empty.DeleteAt(0);
    EXPECT_EQ(empty.Count, 0);
    // Popping or peeking an empty list leaves the caller's token untouched, so the 5 must survive
    // both calls.
    TNiveau t = Number(5);
    empty.Pop(t);
    empty.Peek(t);
    EXPECT_EQ(t.Value, 5) << "nothing to pop or peek";
    EXPECT_EQ(empty.Count, 0);
}

TEST(TPile, GetAndPutIgnoreIndicesOutsideTheList) {
    TPile list = ListOf({1, 2, 3});
    TNiveau t = Number(42);
    list.Get(5, t);
    list.Get(-1, t);
    EXPECT_EQ(t.Value, 42);
    // Index 3 equals Count and is therefore outside: Put replaces tokens but does not append.
    list.Put(3, t);
    list.Put(-1, t);
    EXPECT_EQ(Values(list), "1 2 3");
    list.Put(1, t);
    EXPECT_EQ(Values(list), "1 42 3");
}

TEST(TPile, TokensOwnTheirNames) {
    TPile list;
    list.Push(Name("alpha"));
    // Inserting in front and deleting again shifts the named tokens both ways, and each name has
    // to move with its token.
    list.InsertAt(Number(1), 0);
    list.Push(Name("beta"));
    list.DeleteAt(0);
    EXPECT_EQ(Values(list), "alpha beta");
    TNiveau copied, popped;
    list.Get(0, copied);
    list.Pop(popped);
    // The tokens taken out must keep their names once the list they came from is emptied.
    list.Clear();
    EXPECT_EQ(copied.Name, "alpha");
    EXPECT_EQ(popped.Name, "beta");
}
