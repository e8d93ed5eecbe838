// The assignment sheet: one pass over lines of the form "name=expression" or
// bare expressions, from the first to the last. Each line sees the names the
// lines above it defined; the pass stops at the first line that fails and
// shows that failure's message as its last result line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Fault.h"

enum class SheetEnd {
    AllValues,  // every line gave its value
    Message,    // the pass ended with a message line
};
using SheetOutcome = Outcome<SheetEnd>;

// One whole pass: a new SheetSession run over every line. Hands each result
// line to `append`, in order, once the pass is over. A floating-point fault
// ends the pass after the lines made before it; the outcome's fault names
// the line that raised it.
SheetOutcome RunSheet(const std::vector<std::string>& lines,
                      const std::function<void(const std::string&)>& append);

// The message of an invalid name before "=".
inline constexpr const char* kInvalidNameMessage = "Nom de constante invalide";
