// The expression object: compile a text once through its three stages and
// into its program, then evaluate it any number of times against its
// constant table.
#include "FloatingPoint.h"
#include "UExpressions.h"

bool TExpression::Compile(std::string_view text) {
    floating_point::Ensure();
    ErrorCode = kErrNone;
    if (text.empty()) {
        Tokens.Clear();
        Values.Clear();
        return true;
    }
    Tokens = Tokenize(text);
    if (ErrorCode != kErrNone) return false;
    if (!CheckSyntax()) return false;
    Tokens = ToPostfix(Tokens);
    if (ErrorCode != kErrNone) return false;
    BuildProgramOfTokens();
    return true;
}

// A floating-point fault leaves by exception before Values is touched, so
// Values then still holds the previous evaluation's stack.
long double TExpression::Evaluate() {
    ErrorCode = kErrNone;
    if (Tokens.Count == 0) {
        Values.Clear();
        return 0;
    }
    const RunEnd end = Run();
    Values.AssignNumbers(end.values, end.depth);
    ErrorCode = end.error;
    return end.error != kErrNone ? 0 : ResultValue();
}

long double TExpression::EvaluateResult() {
    ErrorCode = kErrNone;
    if (Tokens.Count == 0) return 0;
    const RunEnd end = Run();
    ErrorCode = end.error;
    return end.error != kErrNone || end.depth == 0 ? 0 : end.values[0];
}

// The bottom value is the result: the first one pushed that no operation
// consumed.
long double TExpression::ResultValue() const {
    return Values.Count == 0 ? 0 : Values.ValueAt(0);
}
