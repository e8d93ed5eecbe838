/*
 * Turns compile errors, domain errors and floating-point faults alike into an empty result.
 */
#include "TypedValue.h"

#include <cmath>

#include "UExpressions.h"

std::optional<long double> ValueOfTypedText(const std::string& text) {
    if (text.find_first_not_of(" \t") == std::string::npos) return std::nullopt;  // 0 to the engine
    TExpression expression;
    if (!expression.Compile(text)) return std::nullopt;
    try {
        const long double value = expression.Evaluate();
        // Domain errors arrive in ErrorCode, not as exceptions: "1/0" leaves code 100 there.
        if (ErrorCode != kErrNone || !std::isfinite(value)) return std::nullopt;
        return value;
    } catch (const EMathError&) {
        return std::nullopt;
    }
}
