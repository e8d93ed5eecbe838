// Kept widths are the font's own: measured in two fonts in turn, each text
// has the width its font gives it, however often it is asked for, and after
// the table is emptied for room.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "TextMetrics.h"

namespace {
QFont SansAt(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}
}  // namespace

TEST(TextMetrics, KeptWidthsAreEachFontsOwn) {
    const QFont small = SansAt(12), large = SansAt(30);
    const QStringList texts = {QStringLiteral("-0,5"), QStringLiteral("1000000"),
                               QStringLiteral("sin(x)"), QStringLiteral("")};
    for (int round = 0; round < 2; ++round) {  // the second round reads what the first kept
        for (const QString& text : texts) {
            const TextMetrics a(small), b(large);  // alive together, each on its own table
            EXPECT_EQ(a.horizontalAdvance(text), QFontMetricsF(small).horizontalAdvance(text))
                << text.toStdString();
            EXPECT_EQ(b.horizontalAdvance(text), QFontMetricsF(large).horizontalAdvance(text))
                << text.toStdString();
        }
    }
    EXPECT_GT(TextMetrics(large).horizontalAdvance(texts[1]),
              TextMetrics(small).horizontalAdvance(texts[1]));
}

TEST(TextMetrics, AFullTableMeasuresAfresh) {
    const QFont font = SansAt(12);
    const TextMetrics metrics(font);
    const QFontMetricsF reference(font);
    for (int i = 0; i < 3000; ++i) {  // past the texts kept, more than once
        const QString text = QString::number(i * 7919);
        ASSERT_EQ(metrics.horizontalAdvance(text), reference.horizontalAdvance(text)) << i;
    }
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("7919")),
              reference.horizontalAdvance(QStringLiteral("7919")));
}
