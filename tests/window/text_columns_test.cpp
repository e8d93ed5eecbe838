// A memo line as engine bytes and as Qt columns: every character of one to
// four UTF-8 bytes, and a pair of UTF-16 units, maps both ways.
#include <gtest/gtest.h>

#include "TextColumns.h"

TEST(TextColumns, BytesAndColumnsMapBothWays) {
    const TextColumns line(QStringLiteral("a\u00e9\u20ac\U0001F600b"));  // a é € 😀 b
    EXPECT_EQ(line.Bytes(),
              "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"
              "b");
    const struct {
        std::size_t byte;
        int column;
    } starts[] = {{0, 0}, {1, 1}, {3, 2}, {6, 3}, {10, 5}, {11, 6}};
    for (const auto& s : starts) {
        EXPECT_EQ(line.ColumnOf(s.byte), s.column) << "byte " << s.byte;
        EXPECT_EQ(line.ByteOf(s.column), s.byte) << "column " << s.column;
    }
    EXPECT_EQ(line.ColumnOf(2), 1) << "inside é: its column";
    EXPECT_EQ(line.ColumnOf(8), 3) << "inside the emoji: its first unit";
    EXPECT_EQ(line.ByteOf(4), 10U) << "no character starts inside a pair: the next one";
    EXPECT_EQ(line.ColumnOf(99), 6) << "past the end: the end";
    EXPECT_EQ(line.ByteOf(99), 11U);
}
