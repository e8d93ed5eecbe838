// The one routine by which the program reads a text file whole, for the
// command line and the window alike; writing is WriteFile.h's.
#pragma once

#include <string>
#include <string_view>

// Removes a UTF-8 byte-order mark at the very start of text (editors on some
// systems write one); one anywhere else stays, an unknown character.
void SkipByteOrderMark(std::string& text);

// Reads the whole file at path into text, its byte-order mark skipped. On any
// failure (no such file, a directory, a read error part way) returns false,
// with the system's reason in `error` and text left as it was.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

// The same for an open descriptor (standard input), read to its end.
bool ReadTextStream(int fd, std::string& text, std::string& error);
