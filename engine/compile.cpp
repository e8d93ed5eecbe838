// Compiling: a text once through the three stages (lexer, syntax check,
// postfix conversion) and into its program, which Evaluate then runs any
// number of times against the constant table.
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

void TExpression::BuildProgramOfTokens() {
    program_ = BuildProgram(Tokens);
    programVersion_ = Tokens.Version();
    nameSlots_.assign(program_.names.size(), -1);
    nameValues_.assign(program_.names.size(), nullptr);
    stack_.assign(static_cast<std::size_t>(program_.maxDepth) + 2, 0);
}
