// The expression object: compile a text once through its three stages, then
// evaluate it any number of times against its constant table.
#include "UExpressions.h"

bool TExpression::Compile(std::string_view text) {
    ErrorCode = 0;
    if (text.empty()) {
        Tokens.Clear();
        Values.Clear();
        return true;
    }
    Tokens = Tokenize(text);
    if (ErrorCode != 0) return false;
    if (!CheckSyntax()) return false;
    Tokens = ToPostfix(Tokens);
    return ErrorCode == 0;
}

// A floating-point fault leaves by exception before Values is touched, so
// Values then still holds the previous evaluation's stack.
long double TExpression::Evaluate() {
    ErrorCode = 0;
    if (Tokens.Count == 0) {
        Values.Clear();
        return 0;
    }
    const std::int32_t depth = RunProgram();
    Values.AssignNumbers(RunValues(), depth);
    return ErrorCode != 0 ? 0 : ResultValue();
}

// The bottom value is the result: the first one pushed that no operation
// consumed.
long double TExpression::ResultValue() const {
    return Values.Count == 0 ? 0 : Values[0].Value;
}

TPile TExpression::EvaluatePostfix() {
    TPile stack;
    const std::int32_t depth = RunProgram();
    stack.AssignNumbers(RunValues(), depth);
    return stack;
}
