// One line of the sheet: an optional "name=" and an expression, compiled and
// evaluated against the names of the lines above.
#include "SheetLine.h"

#include <string_view>

#include "FormatResult.h"
#include "Sheet.h"

SheetLineParts SplitSheetLine(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return {false, {}, 0, line, 0};
    return {true, TrimControls(line.substr(0, equals)), equals, line.substr(equals + 1),
            equals + 1};
}

bool RefusesName(const SheetLineParts& parts) {
    return parts.assigns && !IsValidName(parts.name);
}

SheetLineResult EvaluateSheetLine(TExpression& expression, const std::string& line) {
    const SheetLineParts parts = SplitSheetLine(line);
    const std::string_view name = parts.name, expressionText = parts.expression;
    if (RefusesName(parts)) return {kInvalidNameMessage, std::nullopt, {}};
    // The code must be read before Evaluate, which clears it.
    if (!expression.Compile(expressionText)) return {ErrorText(ErrorCode), std::nullopt, {}};
    expression.Evaluate();
    if (ErrorCode != kErrNone) return {ErrorText(ErrorCode), std::nullopt, {}};
    const long double value = expression.ResultValue();
    if (name.empty()) return {FormatResult(value), value, {}};
    return {std::string(name) + "=" + FormatResult(value), value, std::string(name)};
}
