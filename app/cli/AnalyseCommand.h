// tessaly --analyse [--x=MIN:MAX] [FILE]: the points of interest of each
// curve of FILE, one tab-separated line each, without a toolkit.
#pragma once

#include <string>

#include "GraphScale.h"

// Prints "LINE\tKIND\tX\tY" for each point, by line then x, and
// "LINE\tarea\tMIN:MAX\tVALUE" after a line's points where its area is
// finite, every number as "Copy exact value" writes it. Returns the exit
// status: a fault's (named as --graph names it) when one left a gap, else 1
// when a line has an engine error (named), else 0; 2 when the input cannot
// be read or the output written.
// The curves read the names of the sheet in `names`, when given.
// With `enclose`, each point and area line also says whether it is proven.
int RunAnalyseCommand(const std::string& input, const GraphRange& range,
                      const char* names = nullptr, bool enclose = false);
