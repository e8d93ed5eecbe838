// One curve's evaluations (401 values of x from -20 to 20), for the same
// formula in Tessaly's interpreter (x set by its slot, the value only), in
// Tessaly's series path (what the plotter runs: generated x87 code where the
// formula allows it, the interpreter otherwise), in muparser (double precision, bytecode after one
// compile), and as native code inlined in the loop, once in long double and once in double. The
// native x and result are made opaque with barriers that fit their type
// ("+t", the x87 stack top, for long double; "+x", an SSE register, for
// double), so the compiler can neither fold the formula nor hoist it, and
// no call or memory round trip is added that the formula itself lacks.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <array>
#include <cmath>
#include <string>

#include "FloatingPoint.h"
#include "UExpressions.h"

namespace {
// Evaluations per iteration: one curve, x from -20 to 20 by 0.1. The table
// script divides by it.
constexpr int kSamples = 401;

inline void Opaque(long double& value) {
    asm volatile("" : "+t"(value));
}
inline void Opaque(double& value) {
    asm volatile("" : "+x"(value));
}

// Qt's start-up leaves the upper halves of the AVX registers in use, and
// on this machine every switch between legacy SSE code (the loops here)
// and VEX code (glibc's double sin and exp) then costs about 130 ns: a
// vzeroupper before each loop measures the code, not that state.
void ClearUpperState() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx")) asm volatile("vzeroupper");
#endif
}

long double SampleX(int i) {
    return static_cast<long double>(i) / 10;
}

// Each formula once, generic in its floating-point type, for the natives.
#define TESSALY_FORMULA(Name, text, muparserText, body)                          \
    struct Name {                                                                \
        static constexpr const char* tessaly = text;                             \
        static constexpr const char* muparser = muparserText;                    \
        template <class T>                                                       \
        static T Eval(T x) {                                                     \
            using std::sin, std::cos, std::exp, std::sqrt, std::fabs, std::log2; \
            return body;                                                         \
        }                                                                        \
    };

// clang-format off
TESSALY_FORMULA(Sine, "sin(x)", "sin(x)", sin(x))
TESSALY_FORMULA(Cubic, "x^3/5+x^2-x", "x^3/5+x^2-x", x * x * x / 5 + x * x - x)
TESSALY_FORMULA(Abs, "abs(x)", "abs(x)", fabs(x))
TESSALY_FORMULA(Logn, "logn(2,0;x)", "log2(x)/log2(2)", x > 0 ? log2(x) / log2(T(2)) : T(0))
TESSALY_FORMULA(Rational, "(x+1)*(x-1)/(x*x+1)", "(x+1)*(x-1)/(x*x+1)", (x + 1) * (x - 1) / (x * x + 1))
TESSALY_FORMULA(SqrtCos, "sqrt(abs(x))*cos(x)^2", "sqrt(abs(x))*cos(x)^2", sqrt(fabs(x)) * cos(x) * cos(x))
TESSALY_FORMULA(Exp, "exp(x/10)", "exp(x/10)", exp(x / 10))
// 40 operations on x, mixing the four arithmetic operators.
TESSALY_FORMULA(Long,
    "x+1-x*2+x/3-x*4+x/5-x*6+x/7-x*8+x/9-x*10+x/11-x*12+x/13-x*14+x/15-x*16+x/17-x*18+x/19-x*20+x/21",
    "x+1-x*2+x/3-x*4+x/5-x*6+x/7-x*8+x/9-x*10+x/11-x*12+x/13-x*14+x/15-x*16+x/17-x*18+x/19-x*20+x/21",
    x + 1 - x * 2 + x / 3 - x * 4 + x / 5 - x * 6 + x / 7 - x * 8 + x / 9 - x * 10 + x / 11 -
        x * 12 + x / 13 - x * 14 + x / 15 - x * 16 + x / 17 - x * 18 + x / 19 - x * 20 + x / 21)
// clang-format on
#undef TESSALY_FORMULA

template <class F>
void Tessaly(benchmark::State& state) {
    TExpression expression;
    const std::int32_t x = expression.Constants.Add("x", 0);
    expression.Compile(F::tessaly);
    ClearUpperState();
    // As the plotter's refinement runs it: the floating-point words checked
    // once for the whole run of evaluations.
    const floating_point::Pass pass;
    for (auto _ : state)
        for (int i = -200; i <= 200; ++i) {
            expression.Constants.SetValueAt(x, SampleX(i));
            long double y = expression.EvaluateResult();
            Opaque(y);
            benchmark::ClobberMemory();
        }
}

// The plotter's own path: the whole curve as one series, by generated code
// where the formula allows it, else by the interpreter.
template <class F>
void TessalySeries(benchmark::State& state) {
    TExpression expression;
    const std::int32_t x = expression.Constants.Add("x", 0);
    expression.Compile(F::tessaly);
    std::array<long double, kSamples> xs, values;
    std::array<std::int32_t, kSamples> codes;
    for (int i = -200; i <= 200; ++i) xs[static_cast<std::size_t>(i + 200)] = SampleX(i);
    bool generated = false;
    ClearUpperState();
    for (auto _ : state) {
        generated = expression.EvaluateSeries(x, xs, values.data(), codes.data()).end.generatedCode;
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(generated ? "generated code" : "interpreter");
}

template <class F>
void Muparser(benchmark::State& state) {
    mu::Parser parser;
    double x = 0;
    parser.DefineVar("x", &x);
    parser.SetExpr(F::muparser);
    parser.Eval();  // compiles to bytecode
    ClearUpperState();
    for (auto _ : state)
        for (int i = -200; i <= 200; ++i) {
            x = static_cast<double>(SampleX(i));
            benchmark::DoNotOptimize(parser.Eval());
        }
}

template <class F, class T>
void Native(benchmark::State& state) {
    ClearUpperState();
    for (auto _ : state)
        for (int i = -200; i <= 200; ++i) {
            T x = static_cast<T>(SampleX(i));
            Opaque(x);
            T y = F::template Eval<T>(x);
            Opaque(y);
        }
}

template <class F>
void Register() {
    const std::string name = F::tessaly;
    benchmark::RegisterBenchmark(("Eval/tessaly/" + name).c_str(), Tessaly<F>);
    benchmark::RegisterBenchmark(("Eval/series/" + name).c_str(), TessalySeries<F>);
    benchmark::RegisterBenchmark(("Eval/muparser/" + name).c_str(), Muparser<F>);
    benchmark::RegisterBenchmark(("Eval/native80/" + name).c_str(), Native<F, long double>);
    benchmark::RegisterBenchmark(("Eval/native64/" + name).c_str(), Native<F, double>);
}

const bool kRegistered = [] {
    Register<Sine>();
    Register<Cubic>();
    Register<Abs>();
    Register<Logn>();
    Register<Rational>();
    Register<SqrtCos>();
    Register<Exp>();
    Register<Long>();
    return true;
}();
}  // namespace
