// Locating an error: the line goes through the same stages as Compile and
// Evaluate, each keeping where its tokens came from (program step to
// postfix token to rewritten token to lexed token to bytes), so the stage
// that fails can name its token. Run only once a failure is known, never
// on the way to a result.
#include <vector>

#include "ErrorLocation.h"
#include "Exceptions.h"
#include "FloatingPoint.h"
#include "Program.h"
#include "UExpressions.h"

namespace {

// The lexer's refusal: one whole character, or the number it could not read.
ErrorLocation LexerError(const LexedSpans& lexed) {
    return {lexed.error, std::nullopt, lexed.errorAt, lexed.errorLength};
}

class Locator {
public:
    Locator(std::string_view text, const TConstante& constants)
        : text_(text), constants_(constants), lexed_(TokenSpans(text)) {}

    std::optional<ErrorLocation> Run() {
        if (text_.empty()) return std::nullopt;
        if (lexed_.error != kErrNone) return LexerError(lexed_);
        SyntaxCheck infix = CheckInfix(lexed_.tokens, &rewrittenFrom_);
        if (infix.code != kErrNone) return AtLexed(infix.code, infix.faultAt);
        const PostfixConversion postfix = ConvertToPostfix(infix.tokens, &postfixFrom_);
        if (postfix.code != kErrNone) return AtRewritten(postfix.code, postfix.faultAt);
        if (postfix.tokens.Count == 0) return std::nullopt;
        return Evaluate(postfix.tokens);
    }

private:
    std::optional<ErrorLocation> Evaluate(const TPile& postfix) {
        std::vector<StepOrigin> stepFrom;
        const TProgram program = BuildProgram(postfix, &stepFrom);
        std::vector<const long double*> names;
        for (const std::string& name : program.names) {
            const std::int32_t slot = constants_.IndexOf(name);
            names.push_back(slot < 0 ? nullptr
                                     : &constants_.Values[static_cast<std::size_t>(slot)]);
        }
        std::vector<long double> stack(static_cast<std::size_t>(program.maxDepth) + 2);
        std::size_t step = 0;
        floating_point::Ensure();
        try {
            const RunEnd end = RunProgramTracked(program, names.data(), stack.data(), step);
            if (end.error == kErrNone) return std::nullopt;
            if (end.error == kErrTooManyOperands) return WholeExpression(end.error);
            const StepOrigin origin = stepFrom[step];
            return AtPostfix(end.error,
                             end.error == kErrUnknownName ? origin.name : origin.operation);
        } catch (const EMathError&) {
            std::optional<ErrorLocation> location = AtPostfix(kErrNone, stepFrom[step].operation);
            location->fault = CurrentFault();
            return location;
        }
    }

    ErrorLocation AtPostfix(std::int32_t code, std::int32_t token) const {
        return AtRewritten(code, Origin(postfixFrom_, token));
    }
    ErrorLocation AtRewritten(std::int32_t code, std::int32_t token) const {
        return AtLexed(code, Origin(rewrittenFrom_, token));
    }
    ErrorLocation AtLexed(std::int32_t code, std::int32_t token) const {
        if (token < 0 || static_cast<std::size_t>(token) >= lexed_.spans.size())
            return WholeExpression(code);
        const TokenSpan& span = lexed_.spans[static_cast<std::size_t>(token)];
        return {code, std::nullopt, span.start, span.length};
    }
    ErrorLocation WholeExpression(std::int32_t code) const {
        if (lexed_.spans.empty()) return {code, std::nullopt, 0, text_.size()};
        const std::size_t start = lexed_.spans.front().start;
        const TokenSpan& last = lexed_.spans.back();
        return {code, std::nullopt, start, last.start + last.length - start};
    }
    static std::int32_t Origin(const std::vector<std::int32_t>& from, std::int32_t token) {
        if (token < 0 || static_cast<std::size_t>(token) >= from.size()) return -1;
        return from[static_cast<std::size_t>(token)];
    }

    std::string_view text_;
    const TConstante& constants_;
    LexedSpans lexed_;
    std::vector<std::int32_t> rewrittenFrom_;  // the lexed token of each rewritten token
    std::vector<std::int32_t> postfixFrom_;    // the rewritten token of each postfix token
};
}  // namespace

std::optional<ErrorLocation> LocateError(std::string_view text, const TConstante& constants) {
    return Locator(text, constants).Run();
}
