// Compile and evaluate arbitrary bytes. The three floating-point faults are
// results like any other; anything else thrown is a finding. The error's
// location must name the failure the engine met, within the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ErrorLocation.h"
#include "UExpressions.h"

namespace {
// The engine's code for the text, or -1 for a floating-point fault.
std::int32_t EngineCode(TExpression& expression, std::string_view text) {
    if (!expression.Compile(text)) return ErrorCode;
    try {
        expression.Evaluate();
    } catch (const EMathError&) {
        return -1;
    }
    return ErrorCode;
}

void CheckLocation(std::string_view text, const TConstante& names, std::int32_t code) {
    const std::optional<ErrorLocation> located = LocateError(text, names);
    if (code == 0) {
        if (located) std::abort();
        return;
    }
    if (!located || located->length == 0 || located->start + located->length > text.size())
        std::abort();
    if ((code == -1) != located->fault.has_value()) std::abort();
    if (code != -1 && located->code != code) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TExpression expression;
    for (const long double x : {1.5L, -1e300L}) {  // the second run reuses the program
        expression.Constants.SetValue("x", x);
        CheckLocation(text, expression.Constants, EngineCode(expression, text));
    }
    return 0;
}
