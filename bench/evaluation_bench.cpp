// One curve's evaluations (401 values of x from -20 to 20), for the same
// formula in Tessaly, in muparser (double precision, bytecode after one
// compile) and as native long double code (what a compiler makes of it).
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <functional>

#include "UExpressions.h"
#include "ratio_table.h"

namespace {
struct Formula {
    const char* tessaly;
    const char* muparser;
    long double (*native)(long double);
};

// 40 operations on x, mixing the four arithmetic operators.
constexpr const char* kLongTessaly =
    "x+1-x*2+x/3-x*4+x/5-x*6+x/7-x*8+x/9-x*10+x/11-x*12+x/13-x*14+x/15-x*16+x/17-x*18+x/19-x*20+x/"
    "21";
long double LongNative(long double x) {
    return x + 1 - x * 2 + x / 3 - x * 4 + x / 5 - x * 6 + x / 7 - x * 8 + x / 9 - x * 10 + x / 11 -
           x * 12 + x / 13 - x * 14 + x / 15 - x * 16 + x / 17 - x * 18 + x / 19 - x * 20 + x / 21;
}

const Formula kFormulas[] = {
    {"sin(x)", "sin(x)", [](long double x) { return std::sin(x); }},
    {"x^3/5+x^2-x", "x^3/5+x^2-x", [](long double x) { return x * x * x / 5 + x * x - x; }},
    {"abs(x)", "abs(x)", [](long double x) { return std::fabs(x); }},
    {"logn(2,0;x)", "log2(x)/log2(2)",
     [](long double x) { return x > 0 ? std::log2(x) / std::log2(2.0L) : 0; }},
    {"(x+1)*(x-1)/(x*x+1)", "(x+1)*(x-1)/(x*x+1)",
     [](long double x) { return (x + 1) * (x - 1) / (x * x + 1); }},
    {"sqrt(abs(x))*cos(x)^2", "sqrt(abs(x))*cos(x)^2",
     [](long double x) {
         const long double c = std::cos(x);
         return std::sqrt(std::fabs(x)) * c * c;
     }},
    {"exp(x/10)", "exp(x/10)", [](long double x) { return std::exp(x / 10); }},
    {kLongTessaly, kLongTessaly, LongNative},
};

long double SampleX(int i) {
    return static_cast<long double>(i) / 10;
}

void Tessaly(benchmark::State& state, const Formula& f) {
    TExpression expression;
    expression.Compile(f.tessaly);
    for (auto _ : state) {
        for (int i = -200; i <= 200; ++i) {
            expression.Constants.SetValue("x", SampleX(i));
            benchmark::DoNotOptimize(expression.Evaluate());
        }
    }
}

void Muparser(benchmark::State& state, const Formula& f) {
    mu::Parser parser;
    double x = 0;
    parser.DefineVar("x", &x);
    parser.SetExpr(f.muparser);
    parser.Eval();  // compiles to bytecode
    for (auto _ : state) {
        for (int i = -200; i <= 200; ++i) {
            x = static_cast<double>(SampleX(i));
            benchmark::DoNotOptimize(parser.Eval());
        }
    }
}

void Native(benchmark::State& state, const Formula& f) {
    for (auto _ : state) {
        for (int i = -200; i <= 200; ++i) {
            long double x = SampleX(i);
            benchmark::DoNotOptimize(x);  // keeps the compiler from folding the formula away
            benchmark::DoNotOptimize(f.native(x));
        }
    }
}

const bool kRegistered = [] {
    for (const Formula& f : kFormulas) {
        benchmark::RegisterBenchmark((std::string("Eval/tessaly/") + f.tessaly).c_str(), Tessaly,
                                     f);
        benchmark::RegisterBenchmark((std::string("Eval/muparser/") + f.tessaly).c_str(), Muparser,
                                     f);
        benchmark::RegisterBenchmark((std::string("Eval/native/") + f.tessaly).c_str(), Native, f);
    }
    return true;
}();
}  // namespace
