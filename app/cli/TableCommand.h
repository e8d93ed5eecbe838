// tessaly --table --x=MIN:MAX:STEP [--derivative] [FILE]: the curves of FILE
// tabulated as CSV (RFC 4180), without a toolkit.
#pragma once

#include <string>

struct TableRange {
    long double min = 0;
    long double max = 0;
    long double step = 1;
    bool derivative = false;  // a column of d/dx for each curve too
};

// Prints the header "x", each line's text (then "d/dx " and each text),
// and one row for each x = MIN + i·STEP, i from 0 to the whole number
// nearest (MAX − MIN)/STEP, every number as "Copy exact value" writes it,
// an empty cell where a curve has no value. Returns the exit status: a
// fault's when one was met (named with its line and x), else 1 when a line
// has an engine error (named; its cells are empty), else 0; 2 when the
// input cannot be read or the output written.
// The curves read the names of the sheet in `names`, when given.
int RunTableCommand(const std::string& input, const TableRange& range, const char* names = nullptr);
