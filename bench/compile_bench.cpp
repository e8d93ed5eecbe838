// Compiling lines: typical ones, a one-megabyte line, and 200,000 implicit
// multiplications (which must not make the syntax check quadratic).
#include <benchmark/benchmark.h>

#include "UExpressions.h"

namespace {
void CompileTypical(benchmark::State& state) {
    const char* lines[] = {"a+ln(b)", "x^3/5+x^2-x", "logn(2,0;x)", "total=x^2+y^2",
                           "sqrt(abs(x))*cos(x)^2"};
    TExpression expression;
    for (auto _ : state)
        for (const char* line : lines) benchmark::DoNotOptimize(expression.Compile(line));
    // The 5 is the length of lines: each iteration compiles every entry once, so the two must
    // change together for the rate to stay per line.
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(CompileTypical);

// Appends whole units until the text holds at least bytes, so it can overshoot by up to one unit
// less a byte; an empty unit would loop forever unless bytes is 0.
std::string Repeat(const std::string& unit, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes) text += unit;
    return text;
}

void CompileMegabyteLine(benchmark::State& state) {
    // The 11-byte unit goes in 95,326 times, giving 1,048,586 bytes; the final 1 gives the last
    // plus its right operand.
    const std::string line = Repeat("sin(x)*2,5+", 1 << 20) + "1";
    TExpression expression;
    for (auto _ : state) benchmark::DoNotOptimize(expression.Compile(line));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(CompileMegabyteLine)->Unit(benchmark::kMillisecond);

void CompileImplicitMultiplications(benchmark::State& state) {
    // Each unit is two bytes, so an argument of 12500 gives 12500 x's.
    const std::string line = Repeat("x ", 2 * static_cast<std::size_t>(state.range(0)));
    TExpression expression;
    for (auto _ : state) benchmark::DoNotOptimize(expression.Compile(line));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CompileImplicitMultiplications)
    ->RangeMultiplier(4)
    ->Range(12500, 200000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
}  // namespace
