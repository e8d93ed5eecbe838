// Why a line failed, beyond the engine's message, and the fix when it is
// certain: chosen from what the engine located (the mark) and the text
// around it. The window words each kind in the user's language under the
// unchanged message; Ctrl+. applies the fix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "EditorHelp.h"
#include "ErrorMarks.h"

enum class ErrorReason {
    General,             // the code's own explanation
    ExponentMarkerName,  // E, e1…: read as ×10^
    FunctionName,        // a function's name before "="
    InvalidName,         // any other name the sheet refuses
    DecimalCommaInCall,  // a two-argument function given "1,2"
    DefinedBelow,        // the name is defined on a later line
    DidYouMean,          // one edit away from a known name or function
    UnclosedBracket,     // add ')' at the end
    UnopenedBracket,     // remove this ')'
    Fault,               // a floating-point fault
};

// An edit of one line: `length` bytes from `start` replaced by `text`.
struct LineFix {
    std::size_t line = 0;
    std::size_t start = 0;
    std::size_t length = 0;
    std::string text;
    friend bool operator==(const LineFix&, const LineFix&) = default;
};

struct ErrorHelp {
    ErrorReason reason = ErrorReason::General;
    std::int32_t code = 0;               // the engine's code, for General
    std::string word{};                  // the name or function the reason is about
    std::vector<std::string> guesses{};  // DidYouMean: the known names one edit away
    std::size_t definedOn = 0;           // DefinedBelow: the line, counted from 1
    std::optional<LineFix> fix{};        // only when the fix is certain
};

// The help for `mark` on `lines` of a memo; the sheet's last pass gives the
// names known above the line.
ErrorHelp ExplainError(MemoKind memo, const SheetSession& sheet,
                       const std::vector<std::string>& lines, const ErrorMark& mark);

// The line with the fix applied.
std::string WithFix(const std::string& line, const LineFix& fix);
