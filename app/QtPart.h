// Loading the Qt part of the program (the window and --plot) at run time, so
// that the toolkit-free commands start without loading Qt at all.
#pragma once

// Loads the Qt part and hands it the arguments; returns its exit status, or
// 2 with a message when it cannot be loaded.
int RunQtPart(int argc, char** argv);
