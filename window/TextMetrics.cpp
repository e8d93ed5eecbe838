#include "TextMetrics.h"

#include <unordered_map>

namespace {
// Texts kept per font before its widths are measured afresh: a frame shows a
// few dozen, and panning brings new tick labels all the time.
constexpr qsizetype kMostKept = 1024;

// This thread's widths, by font. The fonts a thread measures in are few (the
// view's, and those of the figures exported), and each font's table is kept
// for the thread's life, so that a TextMetrics may hold its table.
QHash<QString, double>& WidthsIn(const QFont& font) {
    thread_local std::unordered_map<QString, QHash<QString, double>> byFont;
    return byFont[font.key()];
}
}  // namespace

TextMetrics::TextMetrics(const QFont& font) : metrics_(font), widths_(&WidthsIn(font)) {}

double TextMetrics::horizontalAdvance(const QString& text) const {
    if (const auto found = widths_->constFind(text); found != widths_->constEnd()) return *found;
    if (widths_->size() >= kMostKept) widths_->clear();
    const double width = metrics_.horizontalAdvance(text);
    widths_->insert(text, width);
    return width;
}
