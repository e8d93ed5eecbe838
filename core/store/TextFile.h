// The one routine by which the program reads a text file whole, for the
// command line and the window alike; writing is WriteFile.h's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Removes a UTF-8 byte-order mark at the very start of text (editors on some
// systems write one); one anywhere else stays, an unknown character.
void SkipByteOrderMark(std::string& text);

// What a reader accepts beyond any file the system lets it read. The window
// opens only regular files (a FIFO would hang it) of a size a memo can
// usefully hold; the command line reads anything, pipes included.
struct ReadRules {
    bool regularFilesOnly = false;
    std::uint64_t largestFile = 0;  // in bytes; 0 for no limit
};

// The window's limit: a sheet of a hundred thousand lines is a few
// megabytes, and a memo grows slow to edit long before this.
inline constexpr std::uint64_t kLargestMemoFile = 16 * 1024 * 1024;

// Reads the whole file at path into text, its byte-order mark skipped. On any
// failure (no such file, a directory, a read error part way, a file the
// rules refuse, memory running out) returns false, with the reason in
// `error` and text left as it was.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error,
                  const ReadRules& rules = {});

// The same for an open descriptor (standard input), read to its end.
bool ReadTextStream(int fd, std::string& text, std::string& error);
