// Postfix conversion by the operator-stack method: operands go straight to
// the output; operators, functions and opening brackets wait on a stack.
// An incoming operator first sends to the output every waiting operator of
// greater or equal precedence, so operators of one level associate to the
// left ("2^3^2" is (2^3)^2) and neg, the highest, leaves as soon as "^"
// arrives ("-2^2" is (-2)^2). A function leaves right after the bracket group
// that follows it. A ")" or ";" with no "(" waiting is error 6; the output
// built so far is returned.
#include "UExpressions.h"

namespace {
bool IsNeg(const TNiveau& t) {
    return t.Kind == tkOperator && t.Code == kNeg;
}

class PostfixConverter {
public:
    TPile Run(const TPile& infix) {
        out_.reserve(static_cast<std::size_t>(infix.Count));
        for (std::int32_t i = 0; i < infix.Count && error_ == kErrNone; ++i) Take(infix[i]);
        if (error_ == kErrNone)
            while (!stack_.empty()) MoveTop();
        return TPile::FromTokens(std::move(out_));
    }

    std::int32_t Error() const { return error_; }

private:
    void Take(const TNiveau& token) {
        switch (token.Kind) {
            case tkNumber:
            case tkIdentifier: out_.push_back(token); break;
            case tkFunction:
            case tkOpenParen: stack_.push_back(token); break;
            case tkOperator: Operator(token); break;
            case tkCloseParen: CloseParen(); break;
            case tkSeparator: Separator(); break;
            default: break;
        }
    }

    void Operator(const TNiveau& incoming) {
        // Two negations in a row ("- -3") must both wait for their operand:
        // popping the first would leave it with none.
        if (!(IsNeg(incoming) && !stack_.empty() && IsNeg(stack_.back())))
            while (!stack_.empty() && stack_.back().Kind == tkOperator &&
                   Precedence(stack_.back().Code) >= Precedence(incoming.Code))
                MoveTop();
        stack_.push_back(incoming);
    }

    void CloseParen() {
        if (!UnwindToOpenParen()) return;
        stack_.pop_back();
        if (!stack_.empty() && stack_.back().Kind == tkFunction) MoveTop();
    }

    // The "(" stays: the next argument belongs to the same bracket group.
    void Separator() { UnwindToOpenParen(); }

    bool UnwindToOpenParen() {
        while (!stack_.empty() && stack_.back().Kind != tkOpenParen) MoveTop();
        if (stack_.empty()) error_ = kErrBrackets;
        return error_ == kErrNone;
    }

    void MoveTop() {
        out_.push_back(std::move(stack_.back()));
        stack_.pop_back();
    }

    std::vector<TNiveau> out_;
    std::vector<TNiveau> stack_;
    std::int32_t error_ = kErrNone;
};
}  // namespace

TPile TExpression::ToPostfix(const TPile& infix) const {
    PostfixConverter converter;
    TPile postfix = converter.Run(infix);
    ErrorCode = converter.Error();
    return postfix;
}
