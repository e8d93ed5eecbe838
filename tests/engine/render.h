// Renders token lists as short texts ("2 3 neg ^"), so that tests compare
// whole lists at a glance.
#pragma once

#include <cstdio>
#include <string>

#include "UExpressions.h"

// Prints up to 19 significant digits without trailing zeros, so 2 gives "2" and 1.5 gives "1.5".
inline std::string RenderNumber(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.19Lg", value);
    return buffer;
}

inline std::string RenderToken(const TNiveau& t) {
    switch (t.Kind) {
        case tkNumber: return RenderNumber(t.Value);
        case tkOperator:
        case tkFunction:
            // Operators and functions share one catalogue. Where names share a code, the first
            // entry's name is shown, whichever was typed.
            for (const TOperateur& entry : OperatorTable)
                if (entry.Code == t.Code && t.Code != 0) return std::string(entry.Name);
            // Code 0 and codes not in the catalogue appear as a question mark and the number, such
            // as "?255".
            return std::string(1, '?').append(std::to_string(t.Code));
        case tkOpenParen: return "(";
        case tkCloseParen: return ")";
        case tkSeparator: return ";";
        case tkIdentifier: return std::string("id:").append(t.Name);
        default: return std::string("kind").append(std::to_string(t.Kind));
    }
}

// An empty list gives an empty text.
inline std::string Render(const TPile& list) {
    std::string text;
    for (std::int32_t i = 0; i < list.Count; ++i) {
        if (i > 0) text += ' ';
        text += RenderToken(list[i]);
    }
    return text;
}
