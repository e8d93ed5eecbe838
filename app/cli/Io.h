// Input and output of the command line, with every failure reported: a read
// error is never taken for the end of the input, and a write error never
// passes for success.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Fault.h"
#include "GraphSampler.h"
#include "SheetNames.h"

// Reads the whole of FILE ("-": standard input), its byte-order mark skipped.
// On failure prints "tessaly: cannot read FILE: reason" and returns false.
bool ReadInput(const std::string& path, std::string& text);

// The names the sheet in FILE defines (none asked for: `path` null). On a
// read failure, reports it as ReadInput does and returns false.
bool ReadSheetNames(const char* path, SharedSheetNames& names);
// Writes to standard output; on failure reports it (quietly when the reader
// has gone away, as other tools do) and returns false.
bool WriteStandardOutput(std::string_view bytes);

// Prints a fault on standard error: "tessaly: line 2: Floating point
// overflow." for a floating-point fault (its line counted from 1), else
// "tessaly: Out of memory." and the like.
void ComplainOfFault(const Fault& fault);

// Prints "tessaly: " and the text on standard error.
// The text of a curve's error or fault, as the legend gives it, with the
// command line's words in the user's language.
std::string CurveNote(const SampledCurve& curve);
void Complain(const std::string& text);
