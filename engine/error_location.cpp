// Locating an error: the line goes through the stages Compile runs
// (CompileStages) and the run Evaluate makes, each keeping where its tokens
// came from (program step to
// postfix token to rewritten token to lexed token to bytes), so the stage
// that fails can name its token. Run only once a failure is known, never
// on the way to a result.
#include <vector>

#include "ErrorLocation.h"
#include "Exceptions.h"
#include "FloatingPoint.h"
#include "NameBinding.h"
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
        : text_(text), constants_(constants) {}

    std::optional<ErrorLocation> Run() {
        const CompiledText compiled = CompileStages(text_, &origins_);
        switch (compiled.code == kErrNone ? CompileStage::Postfix : compiled.stage) {
            case CompileStage::Lexer: return LexerError(origins_.lexed);
            case CompileStage::SyntaxCheck: return AtLexed(compiled.code, compiled.faultAt);
            case CompileStage::Postfix:
                if (compiled.code != kErrNone) return AtRewritten(compiled.code, compiled.faultAt);
        }
        if (compiled.tokens.Count == 0) return std::nullopt;
        return Evaluate(compiled.tokens);
    }

private:
    std::optional<ErrorLocation> Evaluate(const TPile& postfix) {
        std::vector<StepOrigin> stepFrom;
        const TProgram program = BuildProgram(postfix, &stepFrom);
        std::vector<std::int32_t> slots(program.names.size(), -1);
        std::vector<const long double*> names(program.names.size(), nullptr);
        BindNames(program, constants_, slots.data(), names.data());
        std::vector<long double> stack(StackSize(program));
        std::size_t step = 0;
        floating_point::Ensure();
        try {
            const RunEnd end = RunProgram(program, names.data(), stack.data(), &step);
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
        return AtRewritten(code, Origin(origins_.postfixFrom, token));
    }
    ErrorLocation AtRewritten(std::int32_t code, std::int32_t token) const {
        return AtLexed(code, Origin(origins_.rewrittenFrom, token));
    }
    ErrorLocation AtLexed(std::int32_t code, std::int32_t token) const {
        if (token < 0 || static_cast<std::size_t>(token) >= origins_.lexed.spans.size())
            return WholeExpression(code);
        const TokenSpan& span = origins_.lexed.spans[static_cast<std::size_t>(token)];
        return {code, std::nullopt, span.start, span.length};
    }
    ErrorLocation WholeExpression(std::int32_t code) const {
        if (origins_.lexed.spans.empty()) return {code, std::nullopt, 0, text_.size()};
        const std::size_t start = origins_.lexed.spans.front().start;
        const TokenSpan& last = origins_.lexed.spans.back();
        return {code, std::nullopt, start, last.start + last.length - start};
    }
    static std::int32_t Origin(const std::vector<std::int32_t>& from, std::int32_t token) {
        if (token < 0 || static_cast<std::size_t>(token) >= from.size()) return -1;
        return from[static_cast<std::size_t>(token)];
    }

    std::string_view text_;
    const TConstante& constants_;
    StageOrigins origins_;
};
}  // namespace

std::optional<ErrorLocation> LocateError(std::string_view text, const TConstante& constants) {
    return Locator(text, constants).Run();
}
