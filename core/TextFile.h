// Files read whole and written whole, as the command line and the window do.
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

// Writes all of bytes to the descriptor, through short writes and signals;
// false, with errno set, on failure.
bool WriteAll(int fd, std::string_view bytes);

// Writes bytes to a new file beside path, flushes it to the disk and renames
// it over path, keeping an existing file's permissions. On any failure the
// file at path is left as it was, the new one removed, and `error` says why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);
