// One pass of the assignment sheet, with one expression object whose
// constant table carries the names from line to line.
#include "Sheet.h"

#include <string_view>

#include "FormatResult.h"
#include "UExpressions.h"

namespace {
std::string MessageOf(std::int32_t code) {
    std::string text;
    ErrorMessage(code, text);
    return text;
}
}  // namespace

SheetEnd RunSheet(const std::vector<std::string>& lines,
                  const std::function<void(const std::string&)>& append, std::size_t* lineReached) {
    TExpression expression;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (lineReached != nullptr) *lineReached = index;
        const std::string& line = lines[index];
        const std::string_view text = line;
        const auto equals = text.find('=');
        std::string_view name, expressionText = text;
        if (equals != std::string_view::npos) {
            name = TrimControls(text.substr(0, equals));
            expressionText = text.substr(equals + 1);
            if (!IsValidName(name)) {
                append(kInvalidNameMessage);
                return SheetEnd::Message;
            }
        }
        // The code must be read before Evaluate, which clears it.
        if (!expression.Compile(expressionText)) {
            append(MessageOf(ErrorCode));
            return SheetEnd::Message;
        }
        expression.Evaluate();
        if (ErrorCode != kErrNone) {
            append(MessageOf(ErrorCode));
            return SheetEnd::Message;
        }
        const long double value = expression.ResultValue();
        if (name.empty()) {
            append(FormatResult(value));
        } else {
            append(std::string(name) + "=" + FormatResult(value));
            expression.Constants.SetValue(name, value);
        }
    }
    return SheetEnd::AllValues;
}
