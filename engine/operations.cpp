// The rules of the operations that need more than a C library call.
#include "operations.h"

namespace operations {
namespace {

bool IsWhole(long double x) {
    return std::trunc(x) == x;
}

bool IsZeroOrSubnormal(long double x) {
    return x == 0 || std::fpclassify(x) == FP_SUBNORMAL;
}

// A negative whole power is 1 over the positive one. When that positive
// power leaves the range, its reciprocal is taken directly instead, so a
// result too small for the format becomes a denormal or 0 (10^-5000) and one
// too large overflows ((1e-3000)^-2), rather than the other way round.
long double NegativeWholePower(long double base, long double exponent, std::uint32_t n) {
    if (base == 0) Raise<EZeroDivide>();
    const long double positive = PowerBySquaring(base, n);
    if (std::isinf(positive) || IsZeroOrSubnormal(positive))
        return Checked(std::pow(base, exponent));
    return Checked(1 / positive);
}
}  // namespace

void RaiseFault(long double result) {
    if (std::isnan(result)) Raise<EInvalidOp>();
    Raise<EOverflow>();
}

long double Power(long double left, long double right, std::int32_t& error) {
    const bool whole = IsWhole(right);
    if (!whole && left < 0) {
        error = kErrNegativeFractionalPower;
        return 0;
    }
    if (right == 0) return 1;
    if (left == 0 && right > 0) return 0;
    if (whole && std::fabs(right) <= kLargestSquaredPower) {
        const auto n = static_cast<std::uint32_t>(std::fabs(right));
        if (right < 0) return NegativeWholePower(left, right, n);
        return Checked(PowerBySquaring(left, n));
    }
    if (whole) return WholePower(left, right);
    if (left == 0) Raise<EZeroDivide>();  // the logarithm of 0, for a negative power
    return Checked(std::pow(left, right));
}

// The floored remainder: at least 0 and below right, whatever the sign of
// left. fmod is exact and takes no longer for a large quotient.
long double Remainder(long double left, long double right, std::int32_t& error) {
    if (right <= 0) {
        error = kErrDivisionByZero;
        return 0;
    }
    long double r = std::fmod(left, right);
    if (r < 0) r += right;
    return r >= right ? 0 : r;  // a tiny negative left rounds up to right itself
}

long double Logn(long double base, long double value, std::int32_t& error) {
    if (base <= 0 || value <= 0) {
        error = kErrLognArgument;
        return 0;
    }
    const long double logBase = std::log2(base);
    if (logBase == 0) {
        error = kErrLognArgument;
        return 0;
    }
    return std::log2(value) / logBase;
}

// value × 2^P, P the exponent rounded to nearest (halves to even). Beyond
// ±40000 every finite non-zero value leaves the range, so the exponent is
// not converted to an integer there.
long double Ldexp(long double value, long double exponent) {
    const long double p = std::nearbyint(exponent);
    if (value == 0) return value;
    if (p > 40000) Raise<EOverflow>();
    if (p < -40000) return std::copysign(0.0L, value);
    return Checked(std::scalbn(value, static_cast<int>(p)));
}

// value rounded to a multiple of 10^digits. The steps are in double precision
// by design: F and the value are rounded to doubles, and so is the result.
long double RoundTo(long double value, long double digits, std::int32_t& error) {
    const long double d = std::nearbyint(digits);
    if (d < -128 || d > 127) {
        error = kErrOutOfDomain;
        return 0;
    }
    const long double power = PowerBySquaring(10, static_cast<std::uint32_t>(std::fabs(d)));
    const double factor = static_cast<double>(d < 0 ? 1 / power : power);
    const double valueAsDouble = static_cast<double>(value);
    if (std::isinf(valueAsDouble)) Raise<EOverflow>();
    const long double q = std::nearbyint(static_cast<long double>(valueAsDouble) / factor);
    const double result = static_cast<double>(q * factor);
    if (std::isinf(result)) Raise<EOverflow>();
    return result;
}

}  // namespace operations
