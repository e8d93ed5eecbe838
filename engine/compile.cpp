// Compiling: a text once through the three stages (lexer, syntax check,
// postfix conversion) and into its program, which Evaluate then runs any
// number of times against the constant table.
#include "FloatingPoint.h"
#include "UExpressions.h"

CompiledText CompileStages(std::string_view text, StageOrigins* origins) {
    if (text.empty()) return {};
    LexedSpans kept;
    LexedSpans& lexed = origins != nullptr ? origins->lexed : kept;
    lexed = TokenSpans(text, origins != nullptr);
    if (lexed.error != kErrNone)
        return {lexed.error, CompileStage::Lexer, -1,
                origins != nullptr ? TPile(lexed.tokens) : std::move(lexed.tokens)};
    SyntaxCheck infix =
        CheckInfix(lexed.tokens, origins != nullptr ? &origins->rewrittenFrom : nullptr);
    // Nothing reads the lexer's tokens again unless the caller keeps them:
    // a long line's three lists would otherwise stand at once.
    if (origins == nullptr) kept = LexedSpans{};
    if (infix.code != kErrNone)
        return {infix.code, CompileStage::SyntaxCheck, infix.faultAt, std::move(infix.tokens)};
    PostfixConversion postfix =
        ConvertToPostfix(infix.tokens, origins != nullptr ? &origins->postfixFrom : nullptr);
    return {postfix.code, CompileStage::Postfix, postfix.faultAt, std::move(postfix.tokens)};
}

bool TExpression::Compile(std::string_view text) {
    floating_point::Ensure();
    ErrorCode = kErrNone;
    CompiledText compiled = CompileStages(text);
    Tokens = std::move(compiled.tokens);
    ErrorCode = compiled.code;
    if (compiled.code != kErrNone) return false;
    if (text.empty()) Values.Clear();  // nothing compiled leaves no values from before
    BuildProgramOfTokens();
    return true;
}

void TExpression::BuildProgramOfTokens() {
    program_ = BuildProgram(Tokens);
    programVersion_ = Tokens.Version();
    nameSlots_.assign(program_.names.size(), -1);
    nameValues_.assign(program_.names.size(), nullptr);
    stack_.assign(StackSize(program_), 0);
}
