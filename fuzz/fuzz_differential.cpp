// Differential target: each line of the input is compiled and evaluated in a
// reused expression object, in a new one, twice, and by the plain reference
// evaluator; all must agree on the value, the error code and the fault. A
// line "name=..." stores its value, so the table grows and the name binding
// is exercised. The displayed result must read back within 15 digits.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "FormatResult.h"
#include "Lines.h"
#include "UExpressions.h"
#include "reference_evaluator.h"

namespace {
struct Evaluation {
    long double value = 0;
    std::int32_t error = 0;
    std::optional<FaultKind> fault;
    std::vector<long double> stack;
};

template <class Run>
Evaluation Capture(Run run) {
    Evaluation outcome;
    try {
        run(outcome);
    } catch (const EMathError&) {
        outcome.fault = CurrentFault().kind;
    }
    return outcome;
}

Evaluation Evaluated(TExpression& expression) {
    return Capture([&](Evaluation& o) {
        o.value = expression.Evaluate();
        o.error = ErrorCode;
        for (std::int32_t i = 0; i < expression.Values.Count; ++i)
            o.stack.push_back(expression.Values[i].Value);
    });
}

bool Same(const Evaluation& a, const Evaluation& b) {
    if (a.fault != b.fault) return false;
    if (a.fault) return true;
    return a.error == b.error && a.stack == b.stack;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

// The display keeps 15 significant digits; read back, it is that close. The
// ends of the range are left out: "1,1E4932" is a value, but 10^4932 on the
// way to it is not.
void CheckReadBack(long double value) {
    if (!(std::fabs(value) >= 1e-4900L && std::fabs(value) <= 1e4900L)) return;
    TExpression reader;
    Check(reader.Compile(FormatResult(value)));
    const long double back = reader.Evaluate();
    Check(ErrorCode == 0);
    Check(std::fabs(back - value) <= 1e-14L * std::fabs(value));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TExpression reused;
    reused.Constants.SetValue("x", 0.5L);
    for (const std::string& line : SplitLines(text)) {
        const auto equals = line.find('=');
        const std::string name = equals == std::string::npos ? "" : line.substr(0, equals);
        const std::string body = equals == std::string::npos ? line : line.substr(equals + 1);
        if (!reused.Compile(body)) continue;

        const Evaluation first = Evaluated(reused);
        Check(Same(first, Evaluated(reused)));  // evaluating again changes nothing

        TExpression fresh;
        fresh.Constants = reused.Constants;
        Check(fresh.Compile(body));
        Check(Same(first, Evaluated(fresh)));

        const Evaluation reference = Capture([&](Evaluation& o) {
            const ReferenceResult r = ReferenceEvaluate(reused.Tokens, reused.Constants);
            o.error = r.error;
            o.stack = r.stack;
        });
        Check(Same(first, reference));

        if (first.fault || first.error != 0) continue;
        CheckReadBack(first.value);
        if (IsValidName(name)) reused.Constants.SetValue(TrimControls(name), first.value);
    }
    return 0;
}
