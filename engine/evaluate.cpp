// The evaluation stage: Evaluate and its variants run the program of Tokens
// against Constants. The program is built again only when Tokens has
// changed since it was built (Compile builds it; a caller may also edit
// Tokens by hand). Names are bound to the table's entries by index, and each
// binding is checked at every run, so a table that was grown, reset, renamed
// or copied since is never read through a stale binding.
#include "FloatingPoint.h"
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

TPile TExpression::EvaluatePostfix() {
    const RunEnd end = Run();
    TPile stack;
    stack.AssignNumbers(end.values, end.depth);
    ErrorCode = end.error;
    return stack;
}

// The environment set, the program current, and its names bound: what a run
// of the interpreter or of generated code needs first.
void TExpression::PrepareRun() {
    floating_point::Ensure();
    if (programVersion_ != Tokens.Version()) BuildProgramOfTokens();
    BindNames();
}

RunEnd TExpression::Run() {
    PrepareRun();
    return RunProgram(program_, nameValues_.data(), stack_.data());
}

namespace {
// Names are short: a loop beats a call to memcmp.
bool SameName(const std::string& stored, const std::string& name) {
    const std::size_t size = name.size();
    if (stored.size() != size) return false;
    const char* a = stored.data();
    const char* b = name.data();
    for (std::size_t i = 0; i < size; ++i)
        if (a[i] != b[i]) return false;
    return true;
}
}  // namespace

// The cheap check: the entry a name was found at still holds that name. Only
// when it does not is the name looked up again, out of the loop's way. The
// pointers are taken afresh at every run, so they never outlive the storage
// they point into.
void TExpression::BindNames() {
    const std::size_t count = program_.names.size();
    if (count == 0) return;
    const std::string* const names = program_.names.data();
    const std::string* const stored = Constants.Names.data();
    long double* const values = Constants.Values.data();
    const auto entries = static_cast<std::size_t>(Constants.Entries());
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t slot = nameSlots_[i];
        if (static_cast<std::size_t>(slot) < entries && SameName(stored[slot], names[i])) [[likely]]
            nameValues_[i] = values + slot;
        else
            Rebind(i);
    }
}

void TExpression::Rebind(std::size_t i) {
    const std::int32_t slot = Constants.IndexOf(program_.names[i]);
    nameSlots_[i] = slot;
    nameValues_[i] = slot < 0 ? nullptr : &Constants.Values[slot];
}
