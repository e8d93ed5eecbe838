// Input and output of the command line, with every failure reported: a read
// error is never taken for the end of the input, and a write error never
// passes for success.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reads the whole of FILE ("-": standard input), its byte-order mark skipped.
// On failure prints "tessaly: cannot read FILE: reason" and returns false.
bool ReadInput(const std::string& path, std::string& text);

// Writes to standard output; on failure reports it (quietly when the reader
// has gone away, as other tools do) and returns false.
bool WriteStandardOutput(std::string_view bytes);

// "tessaly: line 2: Floating point overflow.": a fault's message with the
// line, counted from 1, that raised it.
std::string FaultReport(std::size_t lineIndex, const std::string& message);

// Prints "tessaly: " and the text on standard error.
void Complain(const std::string& text);
