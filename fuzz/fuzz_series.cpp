// Differential target for series evaluation: each curve line is evaluated
// over the plot's 401 values of x, and over the same far out and close in,
// once by the generated code where it applies and once by the interpreter
// alone; over the plot's values one at a time (EvaluateResult, by code made
// without a series name once the line has run often enough); and through
// Evaluate, which checks every step's result as it is made, where the
// interpreter's series reads the fault flags once at the end of each run.
// All must agree on how many samples were evaluated, on each code, on each
// value to the last bit, and on the fault that stopped the series. A line
// "name=..." stores its value, so curves can use large and tiny constants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "Lines.h"
#include "UExpressions.h"

namespace {
void Check(bool condition) {
    if (!condition) std::abort();
}

struct Series {
    std::vector<long double> values;
    std::vector<std::int32_t> codes;
    SeriesOutcome end;
};

Series Evaluate(TExpression& expression, std::int32_t slot, const std::vector<long double>& xs,
                bool allowGeneratedCode) {
    Series series{std::vector<long double>(xs.size()), std::vector<std::int32_t>(xs.size()), {}};
    series.end = expression.EvaluateSeries(slot, xs, series.values.data(), series.codes.data(),
                                           allowGeneratedCode);
    return series;
}

// The series' stopping rules applied by hand, one value at a time through
// `evaluate`.
template <class Evaluation>
Series ByHand(TExpression& expression, std::int32_t slot, const std::vector<long double>& xs,
              Evaluation evaluate) {
    Series series{std::vector<long double>(xs.size()), std::vector<std::int32_t>(xs.size()), {}};
    std::size_t& i = series.end.end.evaluated;
    for (; i < xs.size(); ++i) {
        expression.Constants.SetValueAt(slot, xs[i]);
        try {
            series.values[i] = evaluate();
        } catch (const EMathError&) {
            series.end.fault = CurrentFault(i);
            break;
        }
        series.codes[i] = ErrorCode;
        if (ErrorCode != kErrNone && ErrorCode < kErrFirstDomainError) {
            ++i;
            break;
        }
    }
    return series;
}

// The same values one at a time, as EvaluateResult gives them once the
// program has run often enough for code of its own, made without a series
// name.
Series OneAtATime(TExpression& expression, std::int32_t slot, const std::vector<long double>& xs) {
    for (std::uint32_t run = 0; run < 2 * TExpression::kRunsBeforeGeneratedCode + 2; ++run) {
        expression.Constants.SetValueAt(slot, 1);
        try {
            expression.EvaluateResult();
        } catch (const EMathError&) {
            // a line that faults at 1: its runs count all the same
        }
    }
    return ByHand(expression, slot, xs, [&expression] { return expression.EvaluateResult(); });
}

// The same values through Evaluate, which checks every step's result as it
// is made, where the interpreter's series reads the fault flags once at the
// end of each run.
Series EachStepChecked(TExpression& expression, std::int32_t slot,
                       const std::vector<long double>& xs) {
    return ByHand(expression, slot, xs, [&expression] { return expression.Evaluate(); });
}

// The fault's kind and sample, or nothing.
std::optional<std::pair<FaultKind, std::size_t>> FaultOf(const SeriesOutcome& outcome) {
    if (!outcome.fault) return std::nullopt;
    return std::make_pair(outcome.fault->kind, outcome.fault->line);
}

void CheckSame(const Series& generated, const Series& interpreted) {
    Check(generated.end.end.evaluated == interpreted.end.end.evaluated);
    Check(FaultOf(generated.end) == FaultOf(interpreted.end));
    Check(!generated.end.end.generatedCode || !generated.end.fault);
    for (std::size_t i = 0; i < interpreted.end.end.evaluated; ++i) {
        Check(generated.codes[i] == interpreted.codes[i]);
        Check(std::memcmp(&generated.values[i], &interpreted.values[i], 10) == 0);
    }
}

const std::vector<std::vector<long double>>& SampleSets() {
    static const auto sets = [] {
        std::vector<std::vector<long double>> result(3);
        for (int i = -200; i <= 200; ++i) {
            result[0].push_back(static_cast<long double>(i) / 10);
            result[1].push_back(static_cast<long double>(i) * 1e1230L);
            result[2].push_back(static_cast<long double>(i) * 1e-1240L);
        }
        return result;
    }();
    return sets;
}

// The value of a definition line, or nothing when it has none.
void Define(TExpression& expression, std::string_view name, std::string_view body) {
    if (!IsValidName(name) || !expression.Compile(body)) return;
    try {
        const long double value = expression.Evaluate();
        if (ErrorCode == 0) expression.Constants.SetValue(TrimControls(name), value);
    } catch (const std::exception&) {
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TExpression expression;
    const std::int32_t slot = expression.Constants.Add("x", 0);
    for (const std::string& line : SplitLines(text)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            Define(expression, std::string_view(line).substr(0, equals),
                   std::string_view(line).substr(equals + 1));
            continue;
        }
        if (!expression.Compile(line)) continue;
        // A program gets code the second time it is asked for: the first
        // series is the interpreter's, and compared as well.
        for (const std::vector<long double>& xs : SampleSets())
            CheckSame(Evaluate(expression, slot, xs, true), Evaluate(expression, slot, xs, false));
        for (const std::vector<long double>& xs : SampleSets())
            CheckSame(Evaluate(expression, slot, xs, true), Evaluate(expression, slot, xs, false));
        for (const std::vector<long double>& xs : SampleSets())
            CheckSame(Evaluate(expression, slot, xs, false), EachStepChecked(expression, slot, xs));
        const std::vector<long double>& plot = SampleSets()[0];
        CheckSame(OneAtATime(expression, slot, plot), Evaluate(expression, slot, plot, false));
    }
    return 0;
}
