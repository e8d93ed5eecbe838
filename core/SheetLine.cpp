// One line of the sheet: an optional "name=" and an expression, compiled and
// evaluated against the names of the lines above.
#include "SheetLine.h"

#include <string_view>

#include "FormatResult.h"
#include "Sheet.h"

SheetLineResult EvaluateSheetLine(TExpression& expression, const std::string& line) {
    const std::string_view text = line;
    const auto equals = text.find('=');
    std::string_view name, expressionText = text;
    if (equals != std::string_view::npos) {
        name = TrimControls(text.substr(0, equals));
        expressionText = text.substr(equals + 1);
        if (!IsValidName(name)) return {kInvalidNameMessage, std::nullopt, {}};
    }
    // The code must be read before Evaluate, which clears it.
    if (!expression.Compile(expressionText)) return {ErrorText(ErrorCode), std::nullopt, {}};
    expression.Evaluate();
    if (ErrorCode != kErrNone) return {ErrorText(ErrorCode), std::nullopt, {}};
    const long double value = expression.ResultValue();
    if (name.empty()) return {FormatResult(value), value, {}};
    return {std::string(name) + "=" + FormatResult(value), value, std::string(name)};
}
