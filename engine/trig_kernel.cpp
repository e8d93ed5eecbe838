// Sine, cosine and tangent: reduce by pi/2, evaluate on [-pi/4, pi/4] as
// pairs hi + lo, then choose by the quadrant.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "TrigKernel.h"
#include "operations.h"

namespace {
// 2/pi (only the rounding to a whole k needs it), and pi/2 as 40 + 40 + 40
// + 53 bits. Constants that fit in a double are kept as doubles: the x87
// reads a double operand straight from memory, an 80-bit one takes a load
// of its own.
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kHalfPi1 = 0x1.921fb54442p0;
constexpr double kHalfPi2 = 0x1.a308d31318p-41;
constexpr double kHalfPi3 = 0x1.8a2e037072p-81;
constexpr double kHalfPi4 = 0x1.44a409382229ap-121;
// Added and taken away, it rounds a value below 2^62 to a whole number (to
// nearest, as the FPU is set), without the C library's saving and restoring
// of the floating-point environment.
constexpr double kRoundingShift = 0x3p62;
// Below this, sin x and tan x round to x, and cos x to 1.
constexpr long double kTiny = 0x1p-33L;

// sin r = r + r^3 S(r^2) and cos r = 1 - r^2/2 + r^4 C(r^2), S and C from
// Taylor's series: (-1)^k / (2k+1)! for k = 1..10 and (-1)^k / (2k)! for
// k = 2..11, to a term below 2^-70 of the result on |r| <= pi/4.
// The leading coefficients are rounded to 64 bits, the others to a double,
// whose 53 bits lose less than 2^-71 of the result there; the x87 adds a
// double straight from memory, an 80-bit number takes a load of its own.
constexpr long double kSinHead[] = {-0xaaaaaaaaaaaaaaabp-66L, 0x8888888888888889p-70L,
                                    -0xd00d00d00d00d00dp-76L};
constexpr double kSinTail[] = {
    0x1.71de3a556c734p-19, -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33, -0x1.ae7f3e733b81fp-41,
    0x1.952c77030ad4ap-49, -0x1.2f49b46814157p-57, 0x1.71b8ef6dcf572p-66};
constexpr long double kCosHead[] = {0xaaaaaaaaaaaaaaabp-68L, -0xb60b60b60b60b60bp-73L};
constexpr double kCosTail[] = {
    0x1.a01a01a01a01ap-16, -0x1.27e4fb7789f5cp-22, 0x1.1eed8eff8d898p-29, -0x1.93974a8c07c9dp-37,
    0x1.ae7f3e733b81fp-45, -0x1.6827863b97d97p-53, 0x1.e542ba4020225p-62, -0x1.0ce396db7f853p-70};

struct Pair {
    long double hi, lo;
};

// head[0] + head[1] z + ... + tail[last] z^n by Horner's scheme. Estrin's,
// pairs of pairs, shortened the chain of dependent operations (50 ns
// against 53 one value at a time) but not the time per value in a series,
// and summed in that order it cost tan its last bit at some points (1.007
// ulp).
template <std::size_t Head, std::size_t Tail>
[[gnu::always_inline]] inline long double Polynomial(long double z, const long double (&head)[Head],
                                                     const double (&tail)[Tail]) {
    long double sum = tail[Tail - 1];
    for (std::size_t i = Tail - 1; i-- > 0;) sum = sum * z + tail[i];
    for (std::size_t i = Head; i-- > 0;) sum = sum * z + head[i];
    return sum;
}

// a + b exactly, as the rounded sum and its error.
[[gnu::always_inline]] inline Pair TwoSum(long double a, long double b) {
    const long double s = a + b;
    const long double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}
// The same when |a| >= |b|.
[[gnu::always_inline]] inline Pair FastTwoSum(long double a, long double b) {
    const long double s = a + b;
    return {s, b - (s - a)};
}
// a split into two halves of 32 bits, whose products are exact.
[[gnu::always_inline]] inline Pair Split(long double a) {
    const long double t = a * 0x100000001p0L;
    const long double hi = t - (t - a);
    return {hi, a - hi};
}
// a * b exactly (Dekker).
[[gnu::always_inline]] inline Pair Product(long double a, long double b) {
    const long double p = a * b;
    const Pair x = Split(a), y = Split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

struct Reduced {
    Pair r;          // x - k pi/2
    unsigned turns;  // k mod 4
};

// k mod 4, k taken through a double (it is exact there) to SSE's
// truncation: a long double's own conversion to an integer changes the
// FPU's rounding for a moment (fldcw), a fifth of the time.
[[gnu::always_inline]] inline unsigned QuarterTurns(long double k) {
    return static_cast<unsigned>(static_cast<std::int64_t>(static_cast<double>(k)) & 3);
}

[[gnu::always_inline]] inline Reduced Reduce(long double x) {
    const long double k = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
    const long double r = x - k * kHalfPi1;  // exact: k has at most 20 bits
    const Pair first = TwoSum(r, -(k * kHalfPi2));
    const Pair second = TwoSum(first.hi, -(k * kHalfPi3));
    const long double lo = (first.lo + second.lo) - k * kHalfPi4;
    const Pair sum = FastTwoSum(second.hi, lo);
    return {sum, QuarterTurns(k)};
}

// sin(hi + lo) = sin hi + lo cos hi, with cos hi = 1 - hi^2/2 near enough
// for the small lo.
[[gnu::always_inline]] inline Pair SinOf(Pair r) {
    const long double z = r.hi * r.hi;
    const long double tail = r.hi * z * Polynomial(z, kSinHead, kSinTail) + r.lo * (1 - z * 0.5L);
    return FastTwoSum(r.hi, tail);
}

// cos(hi + lo) = 1 - hi^2/2 + hi^4 C(hi^2) - lo sin hi, with hi^2 exact so
// that 1 - hi^2/2 loses nothing.
[[gnu::always_inline]] inline Pair CosOf(Pair r) {
    const Pair z = Product(r.hi, r.hi);
    const long double half = z.hi * 0.5L;
    const long double w = 1 - half;
    const long double tail = (((1 - w) - half) - z.lo * 0.5L) +
                             z.hi * z.hi * Polynomial(z.hi, kCosHead, kCosTail) - r.hi * r.lo;
    return FastTwoSum(w, tail);
}

// n / d, its rounding corrected by the exact remainder.
[[gnu::always_inline]] inline long double Quotient(Pair n, Pair d) {
    const long double q = n.hi / d.hi;
    const Pair p = Product(q, d.hi);
    return q + (((n.hi - p.hi) - p.lo) + n.lo - q * d.lo) / d.hi;
}

bool OutsideKernel(long double x) {
    return !(std::fabs(x) <= kTrigKernelLargest);  // NaN included
}

// Each function once, with what it gives outside the kernel's range left to
// the caller: the C library's value for the kernel's own entry points, the
// language's rules for the interpreter's and generated code's, which so
// reach the kernel in one call.
template <class Outside>
[[gnu::always_inline]] inline long double Sin(long double x, Outside outside) {
    if (OutsideKernel(x)) return outside(x);
    if (std::fabs(x) < kTiny) return x;
    const Reduced reduced = Reduce(x);
    const long double value = reduced.turns & 1 ? CosOf(reduced.r).hi : SinOf(reduced.r).hi;
    return reduced.turns & 2 ? -value : value;
}

template <class Outside>
[[gnu::always_inline]] inline long double Cos(long double x, Outside outside) {
    if (OutsideKernel(x)) return outside(x);
    if (std::fabs(x) < kTiny) return 1;
    const Reduced reduced = Reduce(x);
    const long double value = reduced.turns & 1 ? SinOf(reduced.r).hi : CosOf(reduced.r).hi;
    return (reduced.turns + 1) & 2 ? -value : value;
}

template <class Outside>
[[gnu::always_inline]] inline long double Tan(long double x, Outside outside) {
    if (OutsideKernel(x)) return outside(x);
    if (std::fabs(x) < kTiny) return x;
    const Reduced reduced = Reduce(x);
    const Pair s = SinOf(reduced.r), c = CosOf(reduced.r);
    if (reduced.turns % 2 == 0) return Quotient(s, c);
    return -Quotient(c, s);
}

// From 2^63 on, the argument reduction of sine and cosine has lost every
// digit that mattered; they give 0 there and the tangent is undefined.
constexpr long double kTwoTo63 = 9223372036854775808.0L;
[[gnu::noinline]] long double SineBeyondKernel(long double x) {
    return std::fabs(x) >= kTwoTo63 ? 0 : std::sin(x);
}
[[gnu::noinline]] long double CosineBeyondKernel(long double x) {
    return std::fabs(x) >= kTwoTo63 ? 0 : std::cos(x);
}
}  // namespace

long double KernelSin(long double x) {
    return Sin(x, [](long double y) { return std::sin(y); });
}

long double KernelCos(long double x) {
    return Cos(x, [](long double y) { return std::cos(y); });
}

long double KernelTan(long double x) {
    return Tan(x, [](long double y) { return std::tan(y); });
}

namespace operations {
long double Sine(long double x) {
    return Sin(x, SineBeyondKernel);
}
long double Cosine(long double x) {
    return Cos(x, CosineBeyondKernel);
}
long double Tangent(long double x) {
    return Tan(x, [](long double y) {
        if (std::fabs(y) >= kTwoTo63) Raise<EInvalidOp>();
        return std::tan(y);
    });
}
long double TangentAsFlag(long double x) {
    return Tan(x, [](long double y) {
        if (std::fabs(y) < kTwoTo63) return std::tan(y);
        volatile long double zero = 0;
        return zero / zero;
    });
}
}  // namespace operations
