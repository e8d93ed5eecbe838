// One line of the assignment sheet, evaluated against the names its
// expression object holds: what both the whole pass and the kept sheet run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "UExpressions.h"

struct SheetLineResult {
    std::string text;                  // the result line, or the message
    std::optional<long double> value;  // absent when the line ended the pass
    std::string name;                  // the name before "=", trimmed; empty for none
};

// A sheet line's two parts: what stands before its first "=" (the name,
// when it has one) and the expression after it, or the whole line.
struct SheetLineParts {
    bool assigns = false;             // whether the line has an "="
    std::string_view name;            // before "=", without blanks or controls around it
    std::size_t equals = 0;           // where the "=" is, when there is one
    std::string_view expression;      // after "=", or the whole line
    std::size_t expressionStart = 0;  // where the expression begins in the line
};
SheetLineParts SplitSheetLine(std::string_view line);

// Whether the line gives a name the sheet refuses: one before "=" that is
// not a valid name (none at all included). Such a line ends the pass with
// kInvalidNameMessage.
bool RefusesName(const SheetLineParts& parts);

// Compiles and evaluates the line; it does not store the name's value. A
// floating-point fault leaves as an exception.
SheetLineResult EvaluateSheetLine(TExpression& expression, const std::string& line);
