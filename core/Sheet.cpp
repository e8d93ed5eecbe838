// One pass of the assignment sheet, with one expression object whose
// constant table carries the names from line to line.
#include "Sheet.h"

#include <string_view>

#include "FormatResult.h"
#include "SheetLine.h"
#include "UExpressions.h"

namespace {
std::string MessageOf(std::int32_t code) {
    std::string text;
    ErrorMessage(code, text);
    return text;
}
}  // namespace

SheetLineResult EvaluateSheetLine(TExpression& expression, const std::string& line) {
    const std::string_view text = line;
    // Only the first "=" splits the line: "a=b=2" gives the name "a" and hands "b=2" to Compile.
    // Without "=" the whole line is the expression and name stays empty.
    const auto equals = text.find('=');
    std::string_view name, expressionText = text;
    if (equals != std::string_view::npos) {
        name = TrimControls(text.substr(0, equals));
        expressionText = text.substr(equals + 1);
        if (!IsValidName(name)) return {kInvalidNameMessage, std::nullopt, {}};
    }
    // The code must be read before Evaluate, which clears it.
    if (!expression.Compile(expressionText)) return {MessageOf(ErrorCode), std::nullopt, {}};
    expression.Evaluate();
    if (ErrorCode != kErrNone) return {MessageOf(ErrorCode), std::nullopt, {}};
    const long double value = expression.ResultValue();
    if (name.empty()) return {FormatResult(value), value, {}};
    // name is a view into line, so the result takes copies that can outlive it.
    return {std::string(name) + "=" + FormatResult(value), value, std::string(name)};
}

SheetEnd RunSheet(const std::vector<std::string>& lines,
                  const std::function<void(const std::string&)>& append, std::size_t* lineReached) {
    TExpression expression;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // Stored before the line is evaluated, so an exception leaves its index with the caller.
        if (lineReached != nullptr) *lineReached = index;
        const SheetLineResult result = EvaluateSheetLine(expression, lines[index]);
        append(result.text);
        if (!result.value) return SheetEnd::Message;
        // Reached only once the line has its value, so an expression reads the name as it was
        // before: after "a=2", the line "a=a+1" computes 3 from the old 2 and only then replaces
        // it.
        if (!result.name.empty()) expression.Constants.SetValue(result.name, *result.value);
    }
    return SheetEnd::AllValues;
}
