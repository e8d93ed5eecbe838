// Postfix conversion by the operator-stack method: operands go straight to
// the output; operators, functions and opening brackets wait on a stack.
// An incoming operator first sends to the output every waiting operator of
// greater or equal precedence, so operators of one level associate to the
// left ("2^3^2" is (2^3)^2) and neg, the highest, leaves as soon as "^"
// arrives ("-2^2" is (-2)^2). A function leaves right after the bracket group
// that follows it. A ")" or ";" with no "(" waiting is kErrBrackets; the
// output built so far is returned.
#include <vector>

#include "UExpressions.h"

namespace {
bool IsNeg(const TPile& list, std::int32_t i) {
    return list.KindAt(i) == tkOperator && list.CodeAt(i) == kNeg;
}

// The output and the waiting operators are both packed lists: a line of
// ten million brackets waits in a sixth of the memory whole tokens take.
class PostfixConverter {
public:
    // With `origins`, the infix index of each output token is appended to it.
    PostfixConverter(const TPile& infix, std::vector<std::int32_t>* origins)
        : in_(infix), origins_(origins) {
        out_.Reserve(infix.Count);
    }

    TPile Run() {
        for (std::int32_t i = 0; i < in_.Count && error_ == kErrNone; ++i) Take(i);
        if (error_ == kErrNone)
            while (stack_.Count > 0) MoveTop();
        return std::move(out_);
    }

    std::int32_t Error() const { return error_; }
    // The infix token the error was met at, or -1.
    std::int32_t ErrorAt() const { return errorAt_; }

private:
    void Take(std::int32_t i) {
        switch (in_.KindAt(i)) {
            case tkNumber:
            case tkIdentifier: Output(i); break;
            case tkFunction:
            case tkOpenParen: Wait(i); break;
            case tkOperator: Operator(i); break;
            case tkCloseParen: CloseParen(i); break;
            case tkSeparator: Separator(i); break;
            default: break;
        }
    }

    void Output(std::int32_t i) {
        out_.PushFrom(in_, i);
        if (origins_ != nullptr) origins_->push_back(i);
    }
    void Wait(std::int32_t i) {
        stack_.PushFrom(in_, i);
        if (origins_ != nullptr) waiting_.push_back(i);
    }

    std::int32_t Top() const { return stack_.Count - 1; }

    void Operator(std::int32_t i) {
        // Two negations in a row ("- -3") must both wait for their operand:
        // popping the first would leave it with none.
        if (!(IsNeg(in_, i) && stack_.Count > 0 && IsNeg(stack_, Top())))
            while (stack_.Count > 0 && stack_.KindAt(Top()) == tkOperator &&
                   Precedence(stack_.CodeAt(Top())) >= Precedence(in_.CodeAt(i)))
                MoveTop();
        Wait(i);
    }

    void CloseParen(std::int32_t i) {
        if (!UnwindToOpenParen(i)) return;
        Drop();
        if (stack_.Count > 0 && stack_.KindAt(Top()) == tkFunction) MoveTop();
    }

    // The "(" stays: the next argument belongs to the same bracket group.
    void Separator(std::int32_t i) { UnwindToOpenParen(i); }

    bool UnwindToOpenParen(std::int32_t i) {
        while (stack_.Count > 0 && stack_.KindAt(Top()) != tkOpenParen) MoveTop();
        if (stack_.Count == 0) {
            error_ = kErrBrackets;
            errorAt_ = i;
        }
        return error_ == kErrNone;
    }

    void MoveTop() {
        out_.PushFrom(stack_, Top());
        if (origins_ != nullptr) origins_->push_back(waiting_.back());
        Drop();
    }
    void Drop() {
        stack_.DropTop();
        if (origins_ != nullptr) waiting_.pop_back();
    }

    const TPile& in_;
    TPile out_;
    TPile stack_;
    std::vector<std::int32_t>* origins_;
    std::vector<std::int32_t> waiting_;  // the infix index of each waiting token, with origins
    std::int32_t error_ = kErrNone;
    std::int32_t errorAt_ = -1;
};
}  // namespace

PostfixConversion ConvertToPostfix(const TPile& infix, std::vector<std::int32_t>* origins) {
    PostfixConverter converter(infix, origins);
    TPile postfix = converter.Run();
    return {converter.Error(), converter.ErrorAt(), std::move(postfix)};
}

TPile TExpression::ToPostfix(const TPile& infix) const {
    PostfixConversion conversion = ConvertToPostfix(infix, nullptr);
    ErrorCode = conversion.code;
    return std::move(conversion.tokens);
}
