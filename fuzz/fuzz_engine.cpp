// Compile and evaluate arbitrary bytes. The three floating-point faults are
// results like any other; anything else thrown is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "UExpressions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TExpression expression;
    expression.Constants.SetValue("x", 1.5L);
    if (!expression.Compile(text)) return 0;
    try {
        expression.Evaluate();
        expression.Constants.SetValue("x", -1e300L);  // the same program, evaluated again
        expression.Evaluate();
    } catch (const EMathError&) {
    }
    return 0;
}
