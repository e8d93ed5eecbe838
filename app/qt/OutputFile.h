// Where --plot and --graph write: checked before any work, then written
// through the one write routine, or to standard output for "-".
#pragma once

#include <QByteArray>
#include <string>

// False, with a message, when OUT is not a file WriteFile may replace, or
// is the input itself, which is read from.
bool MayWriteOver(const std::string& output, const std::string& input);

// Writes the bytes to OUT ("-": standard output); false, with a message, on
// any failure.
bool WriteOutput(const std::string& output, const QByteArray& bytes);
