// Whole powers to within an ulp. Powering by squaring in the value's own
// precision loses about an ulp at each of its 2·log2(n) roundings, and the
// errors of the early squarings double with every later one: x^n for n near
// 10^6 is wrong in the 14th digit. Here the squaring is done on pairs of
// extended values (about 128 bits: hi + lo, the products split exactly as
// Dekker does), with the binary exponent kept apart in an integer so that
// nothing overflows or underflows on the way; the result is rounded once.
#include <cmath>
#include <cstdint>

#include "operations.h"

namespace operations {
namespace {
// (hi + lo) · 2^exponent, hi in [0.75, 1.5) or 0, |lo| below half an ulp of hi.
struct Wide {
    long double hi = 1;
    long double lo = 0;
    std::int64_t exponent = 0;
};

// Beyond this binary exponent every result is outside the extended range,
// whatever else is multiplied in: the search can stop.
constexpr std::int64_t kBeyondRange = 40000;

// a · b = product + error exactly, for 64-bit significands: each factor is
// split into two halves of 32 bits, whose products are exact.
void ExactProduct(long double a, long double b, long double& product, long double& error) {
    constexpr long double kSplitter = 4294967297.0L;  // 2^32 + 1
    const long double ca = kSplitter * a, cb = kSplitter * b;
    const long double aHigh = ca - (ca - a), aLow = a - aHigh;
    const long double bHigh = cb - (cb - b), bLow = b - bHigh;
    product = a * b;
    error = ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
}

// Brings hi back into [0.75, 1.5), moving its binary exponent out.
void Normalize(Wide& w) {
    const long double sum = w.hi + w.lo;
    w.lo = w.lo - (sum - w.hi);
    w.hi = sum;
    if (w.hi == 0) return;
    int shift = 0;
    w.hi = std::frexp(w.hi, &shift);  // [0.5, 1)
    if (std::fabs(w.hi) < 0.75L) {
        w.hi *= 2;
        --shift;
    }
    w.lo = std::ldexp(w.lo, -shift);
    w.exponent += shift;
}

Wide Multiply(const Wide& a, const Wide& b) {
    Wide p;
    ExactProduct(a.hi, b.hi, p.hi, p.lo);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    p.exponent = a.exponent + b.exponent;
    Normalize(p);
    return p;
}

// 1 / w, with one Newton step on the pair.
Wide Reciprocal(const Wide& w) {
    Wide q;
    q.hi = 1 / w.hi;
    long double product = 0, error = 0;
    ExactProduct(q.hi, w.hi, product, error);
    const long double residual = ((1 - product) - error) - q.hi * w.lo;  // 1 - q·w
    q.lo = q.hi * residual;
    q.exponent = -w.exponent;
    Normalize(q);
    return q;
}

Wide FromValue(long double x) {
    Wide w;
    w.hi = x;
    w.lo = 0;
    w.exponent = 0;
    Normalize(w);
    return w;
}

// |base|^n for a whole n >= 1 of any size, or an exponent beyond the range.
Wide MagnitudePower(long double base, long double n) {
    Wide result, factor = FromValue(std::fabs(base));
    for (;;) {
        const long double half = std::floor(n / 2);
        if (n - 2 * half != 0) result = Multiply(result, factor);
        n = half;
        if (n == 0) return result;
        factor = Multiply(factor, factor);
        // A higher bit is left, and its factor alone is out of range: so is
        // the product, all of whose factors lie on the same side of 1.
        if (factor.exponent > kBeyondRange || factor.exponent < -kBeyondRange) {
            factor.exponent = factor.exponent > 0 ? kBeyondRange : -kBeyondRange;
            return factor;
        }
    }
}

bool IsOdd(long double whole) {
    return std::fabs(std::fmod(whole, 2.0L)) == 1;  // every whole value from 2^64 on is even
}
}  // namespace

long double WholePower(long double base, long double exponent) {
    const long double n = std::fabs(exponent);
    if (base == 0) {
        if (exponent < 0) Raise<EZeroDivide>();
        return 0;
    }
    Wide power = MagnitudePower(base, n);
    if (exponent < 0) power = Reciprocal(power);
    const long double sign = base < 0 && IsOdd(n) ? -1 : 1;
    if (power.exponent > kBeyondRange / 2) Raise<EOverflow>();
    if (power.exponent < -kBeyondRange / 2) return sign * 0.0L;
    const long double magnitude = std::ldexp(power.hi + power.lo, static_cast<int>(power.exponent));
    return Checked(sign * magnitude);
}

}  // namespace operations
