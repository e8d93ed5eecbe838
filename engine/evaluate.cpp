// The evaluation stage: Evaluate and its variants run the program of Tokens
// against Constants. The program is built again only when Tokens has
// changed since it was built (Compile builds it; a caller may also edit
// Tokens by hand). Names are bound to the table's entries at every run
// (NameBinding.h).
#include "FloatingPoint.h"
#include "NameBinding.h"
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

[[gnu::always_inline]] inline void TExpression::PrepareRunInline() {
    floating_point::EnsureOutsidePass();
    if (programVersion_ != Tokens.Version()) BuildProgramOfTokens();
    BindNames(program_, Constants, nameSlots_.data(), nameValues_.data());
}

// Everything on the way to the run is inline: on a short program the calls
// and the registers they save take as long as the run itself.
long double TExpression::EvaluateResult() {
    ErrorCode = kErrNone;
    if (Tokens.Count == 0) return 0;
    PrepareRunInline();
    // Settled (after the first runs of a program): with code or without it.
    const SeriesCode* code =
        singleCodeVersion_ == programVersion_
            ? (singleCode_ && NamesSuitSingleValueCode() ? singleCode_.get() : nullptr)
            : SingleValueCode();
    if (code != nullptr) {
        // The code writes ErrorCode itself, so the value stays in its register.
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
    PrepareRunInline();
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

void RebindName(const TProgram& program, const TConstante& table, std::size_t i,
                std::int32_t* slots, const long double** values) {
    const std::int32_t slot = table.IndexOf(program.names[i]);
    slots[i] = slot;
    values[i] = slot < 0 ? nullptr : &table.Values[static_cast<std::size_t>(slot)];
}
