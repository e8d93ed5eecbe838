// One line of the assignment sheet, evaluated against the names its
// expression object holds: what both the whole pass and the kept sheet run.
#pragma once

#include <optional>
#include <string>

#include "UExpressions.h"

struct SheetLineResult {
    std::string text;                 // the result line, or the message
    std::optional<long double> value;  // absent when the line ended the pass
    std::string name;                 // the name before "=", trimmed; empty for none
};

// Compiles and evaluates the line; it does not store the name's value. A
// floating-point fault leaves as an exception.
SheetLineResult EvaluateSheetLine(TExpression& expression, const std::string& line);
