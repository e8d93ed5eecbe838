// Tessaly without a window:
//   tessaly --sheet [FILE]         one pass of the sheet, results on stdout
//   tessaly --plot OUT.png [FILE]  one redraw, saved as a PNG image
// FILE absent or "-" reads standard input.
#pragma once

#include <optional>

namespace exit_status {
inline constexpr int Ok = 0;
inline constexpr int Message = 1;  // the pass or redraw ended with an engine message
inline constexpr int Usage = 2;    // a usage or file error
inline constexpr int Fault = 3;    // a floating-point fault ended the work
}  // namespace exit_status

// Runs the command line; returns nothing when there are no arguments and the
// window should open instead.
std::optional<int> RunCommandLine(int argc, char** argv);
