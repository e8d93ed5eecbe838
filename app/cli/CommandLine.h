// Tessaly without a window:
//   tessaly --sheet [FILE]         one pass of the sheet, results on stdout
//   tessaly --plot OUT [FILE]      one redraw, saved as an image
// FILE absent or "-" reads standard input; OUT "-" writes standard output.
// This part has no toolkit in it, so that it starts at once; the window and
// --plot are handed to the Qt part.
#pragma once

#include <optional>

namespace exit_status {
inline constexpr int Ok = 0;
inline constexpr int Message = 1;  // the pass or redraw ended with an engine message
inline constexpr int Usage = 2;    // a usage, file, output or memory error
inline constexpr int Fault = 3;    // a floating-point fault ended the work
}  // namespace exit_status

// Runs what needs no toolkit (--sheet, --help, --version, usage errors) and
// returns its exit status; returns nothing when the Qt part must take over:
// no arguments (the window) or a well-formed --plot.
std::optional<int> RunCommandLine(int argc, char** argv);
