// The sine, cosine and tangent kernel beside the C library's 80-bit
// functions, side by side in one run: throughput over 1,024 x values (no
// value waits for another, as in a curve's series) and latency (each x is
// made from the value before, as one value at a time is). The x values are
// spread over [-1e6, 1e6], where the argument reduction has work to do, and
// over the plot's [-20, 20].
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>

#include "TrigKernel.h"

namespace {
constexpr std::size_t kValues = 1024;

inline void Opaque(long double& value) {
    asm volatile("" : "+t"(value));
}

// As in the evaluation benchmarks: the upper AVX state Qt's start-up
// leaves would tax the C library's VEX code.
void ClearUpperState() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx")) asm volatile("vzeroupper");
#endif
}

std::array<long double, kValues> Xs(double spread) {
    std::mt19937_64 bits(7);
    std::uniform_real_distribution<double> uniform(-spread, spread);
    std::array<long double, kValues> xs;
    for (long double& x : xs) x = uniform(bits);
    return xs;
}

long double LibrarySin(long double x) {
    return sinl(x);
}
long double LibraryCos(long double x) {
    return cosl(x);
}
long double LibraryTan(long double x) {
    return tanl(x);
}

template <long double (*F)(long double)>
void Throughput(benchmark::State& state) {
    const auto xs = Xs(static_cast<double>(state.range(0)));
    ClearUpperState();
    for (auto _ : state)
        for (long double x : xs) {
            Opaque(x);
            long double y = F(x);
            Opaque(y);
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}

// Each x waits for the value before: x = base + f(x) / 4 stays near its base.
template <long double (*F)(long double)>
void Latency(benchmark::State& state) {
    const auto xs = Xs(static_cast<double>(state.range(0)));
    ClearUpperState();
    long double carried = 0;
    for (auto _ : state)
        for (long double x : xs) {
            carried = F(x + carried * 0.25L);
            Opaque(carried);
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}
}  // namespace

BENCHMARK_TEMPLATE(Throughput, KernelSin)->Arg(1000000)->Arg(20);
BENCHMARK_TEMPLATE(Throughput, LibrarySin)->Arg(1000000)->Arg(20);
BENCHMARK_TEMPLATE(Throughput, KernelCos)->Arg(1000000)->Arg(20);
BENCHMARK_TEMPLATE(Throughput, LibraryCos)->Arg(1000000)->Arg(20);
BENCHMARK_TEMPLATE(Throughput, KernelTan)->Arg(1000000)->Arg(20);
BENCHMARK_TEMPLATE(Throughput, LibraryTan)->Arg(1000000)->Arg(20);
BENCHMARK_TEMPLATE(Latency, KernelSin)->Arg(1000000)->Arg(20);
BENCHMARK_TEMPLATE(Latency, LibrarySin)->Arg(1000000)->Arg(20);
