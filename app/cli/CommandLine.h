// Tessaly's command line, parsed here and only here:
//   tessaly                        the window
//   tessaly --sheet [FILE]         one pass of the sheet, results on stdout
//   tessaly --plot OUT [FILE]      one redraw, saved as an image
//   tessaly --graph [--x=MIN:MAX] [--y=MIN:MAX] [--size=WxH] [--dark] OUT [FILE]
//                                  the graph view's drawing: SVG, PDF or an image
//   tessaly --analyse [--x=MIN:MAX] [FILE]
//                                  the curves' roots, extrema, crossings and areas
//   tessaly --table --x=MIN:MAX:STEP [--derivative] [FILE]
//                                  the curves' values (and slopes) as CSV
//   tessaly --help | --version
// FILE absent or "-" reads standard input; OUT "-" writes standard output.
// This part has no toolkit in it, so that it starts at once; the window,
// --plot and --graph are handed to the Qt part as a request.
#pragma once

#include <variant>

#include "ExitStatus.h"
#include "QtModule.h"

// Runs what needs no toolkit (--sheet, --analyse, --table, --help,
// --version, usage errors) and returns its exit status, or returns the request the Qt part must
// carry out: the window (no arguments, or its files), a well-formed --plot or a well-formed
// --graph, its options checked.
std::variant<int, QtRequest> RunCommandLine(int argc, char** argv);
