/*
 * Builds a table with one column per UTF-8 byte plus an end entry, and answers both directions
 * from it: "aé" gives 0, 1, 1, 2.
 */
#include "TextColumns.h"

#include <algorithm>

TextColumns::TextColumns(const QString& line) : bytes_(line.toStdString()) {
    columns_.reserve(bytes_.size() + 1);
    for (int i = 0; i < line.size(); ++i) {
        const char32_t c = line[i].unicode();
        const bool pair = line[i].isHighSurrogate() && i + 1 < line.size();
        const int bytes = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        for (int b = 0; b < bytes; ++b) columns_.push_back(i);
        if (pair) ++i;
    }
    columns_.resize(bytes_.size(),
                    static_cast<int>(line.size()));  // a lone surrogate's replacement
    columns_.push_back(static_cast<int>(line.size()));
}

int TextColumns::ColumnOf(std::size_t byte) const {
    return columns_[std::min(byte, bytes_.size())];
}

std::size_t TextColumns::ByteOf(int column) const {
    // The columns never decrease, so a binary search finds the first byte; with the end entry left
    // out, a column past the line gives the byte count.
    const auto at = std::lower_bound(columns_.begin(), columns_.end() - 1, column);
    return static_cast<std::size_t>(at - columns_.begin());
}
