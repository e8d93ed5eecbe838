// Where --plot and --graph write: checked before any work, then written
// through the one write routine, or to standard output for "-".
#pragma once

#include <QByteArray>
#include <string>

#include "ImageExport.h"

// False, with a message, when OUT is not a file WriteFile may replace, or
// is the input itself, which is read from.
bool MayWriteOver(const std::string& output, const std::string& input);

// What --plot and --graph check before drawing: a format the name asks for
// that can be written, an OUT that may be replaced, and the input read
// whole into `text`. False, with a message, at the first that fails.
bool CheckOutputAndRead(const std::string& output, const ImageFormat& format,
                        const std::string& input, std::string& text);

// Writes the bytes to OUT ("-": standard output); false, with a message, on
// any failure.
bool WriteOutput(const std::string& output, const QByteArray& bytes);
