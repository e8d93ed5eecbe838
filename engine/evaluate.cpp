// The evaluation stage: Evaluate and its variants run the program of Tokens
// against Constants. The program is built again only when Tokens has
// changed since it was built (Compile builds it; a caller may also edit
// Tokens by hand). Names are bound to the table's entries at every run
// (NameBinding.h).
#include "FloatingPoint.h"
#include "NameBinding.h"
#include "RunLoop.h"
#include "UExpressions.h"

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

[[gnu::always_inline]] inline long double TExpression::ResultOfRun() {
    return run_loop::RunForResult(program_, nameValues_.data(), stack_.data(), ErrorCode);
}

// Everything on the way to the run is inline: on a short program the calls
// and the registers they save take as long as the run itself. Once the
// program is settled (its first runs counted, the choice of code made), one
// comparison stands for all of that.
long double TExpression::EvaluateResult() {
    // Only a list with tokens is ever settled; either run writes ErrorCode.
    if (settledVersion_ != Tokens.Version()) [[unlikely]]
        return EvaluateResultUnsettled();
    floating_point::EnsureOutsidePass();
    BindNames(program_, Constants, nameSlots_.data(), nameValues_.data());
    if (singleCode_ && NamesSuitSingleValueCode()) {
        // The code writes ErrorCode itself, so the value stays in its register.
        const long double value = singleCode_->RunOnce(nameValues_.data(), ErrorCode);
        if (ErrorCode != SeriesCode::kRunOnceFaulted) return value;
    }
    return ResultOfRun();
}

// EvaluateResult before the program is settled: built if need be, its runs
// counted, its code asked for once they are enough.
long double TExpression::EvaluateResultUnsettled() {
    ErrorCode = kErrNone;
    if (Tokens.Count == 0) return 0;
    PrepareRun();
    const SeriesCode* code = SingleValueCode();
    if (singleCodeVersion_ == programVersion_) settledVersion_ = *programVersion_;
    if (code != nullptr) {
        const long double value = code->RunOnce(nameValues_.data(), ErrorCode);
        if (ErrorCode != SeriesCode::kRunOnceFaulted) return value;
    }
    return ResultOfRun();
}

long double TExpression::InterpretResult() {
    ErrorCode = kErrNone;
    PrepareRun();
    return ResultOfRun();
}

// The bottom value is the result: the first one pushed that no operation
// consumed.
long double TExpression::ResultValue() const {
    return Values.Count == 0 ? 0 : Values.ValueAt(0);
}

TPile TExpression::EvaluatePostfix() {
    const RunEnd end = Run();
    TPile stack;
    stack.AssignNumbers(end.values, end.depth);
    ErrorCode = end.error;
    return stack;
}

void TExpression::PrepareRun() {
    floating_point::EnsureOutsidePass();
    if (programVersion_ != Tokens.Version()) BuildProgramOfTokens();
    BindNames(program_, Constants, nameSlots_.data(), nameValues_.data());
}

SlopeEnd TExpression::EvaluateSlope(std::int32_t slot) {
    ErrorCode = kErrNone;
    if (Tokens.Count == 0) return {};
    PrepareRun();
    std::int32_t variable = -1;
    for (std::size_t i = 0; i < nameSlots_.size(); ++i)
        if (nameSlots_[i] == slot) variable = static_cast<std::int32_t>(i);
    const SlopeEnd end = RunWithSlope(program_, nameValues_.data(), variable);
    ErrorCode = end.error;
    return end;
}

RunEnd TExpression::Run() {
    PrepareRun();
    return RunProgram(program_, nameValues_.data(), stack_.data());
}
