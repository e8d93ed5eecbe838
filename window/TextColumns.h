// One line of a memo both as the engine reads it (UTF-8 bytes) and as Qt
// shows it (UTF-16 columns), and the one conversion between the two, for
// the colours, the underline and the help alike.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

class TextColumns {
public:
    explicit TextColumns(const QString& line);

    // The line as the engine reads it.
    const std::string& Bytes() const { return bytes_; }
    // The column of byte `byte` (the end's for a byte past it).
    int ColumnOf(std::size_t byte) const;
    // The first byte of column `column` (the end for a column past it).
    std::size_t ByteOf(int column) const;

private:
    std::string bytes_;
    std::vector<int> columns_;  // of each byte, then of the end
};
