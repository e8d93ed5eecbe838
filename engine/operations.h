// The operations whose rules take more than one line. Each either returns
// its result, sets `error` to a domain error code (kErrFirstDomainError and
// up) and returns 0, or throws one of the floating-point faults. Operands
// are always finite.
#pragma once

#include <cmath>
#include <cstdint>

#include "ErrorCodes.h"
#include "Exceptions.h"
#include "FloatingPoint.h"

namespace operations {

// Every fault leaves through here: the x87 status flags are cleared first, so
// that none is left standing for whatever runs next.
template <class Fault>
[[noreturn]] void Raise() {
    floating_point::ClearStatus();
    throw Fault();
}

// Thrown for a result that is not finite: NaN is an invalid operation,
// infinity an overflow.
[[noreturn]] void RaiseFault(long double result);

// Every operation result passes through here, so nothing infinite or
// undefined is ever pushed. result - result is 0 exactly when result is
// finite (an infinity or a NaN gives a NaN): a subtraction and a comparison
// with 0, both on registers, where comparing |result| with LDBL_MAX loads
// an 80-bit constant, which some processors take in eight steps.
inline long double Checked(long double result) {
    if (!(result - result == 0)) [[unlikely]]
        RaiseFault(result);
    return result;
}

// Powering by repeated squaring, so small whole powers are exact products.
inline long double PowerBySquaring(long double base, std::uint32_t n) {
    long double result = 1;
    long double factor = base;
    for (;;) {
        if (n & 1U) result *= factor;
        n >>= 1;
        if (n == 0) return result;
        factor *= factor;
    }
}

// The whole powers computed by plain squaring, whose one or two roundings
// keep them within an ulp; every larger one is a WholePower.
inline constexpr std::uint32_t kLargestSquaredPower = 3;

// left^n for a whole 1 <= n <= kLargestSquaredPower: the power rule's
// result for such an exponent.
inline long double PowerSmall(long double left, std::uint32_t n) {
    if (left == 0) return 0;
    return Checked(PowerBySquaring(left, n));
}
long double Power(long double left, long double right, std::int32_t& error);
// base^exponent for any whole exponent, within an ulp of the exact value;
// 0 to a negative power is a division by zero.
long double WholePower(long double base, long double exponent);
long double Remainder(long double left, long double right, std::int32_t& error);
long double Logn(long double base, long double value, std::int32_t& error);
long double Ldexp(long double value, long double exponent);
long double RoundTo(long double value, long double digits, std::int32_t& error);
long double Sine(long double x);
long double Cosine(long double x);
long double Tangent(long double x);
// Tangent, but where it throws its invalid operation, a NaN with the
// invalid flag raised: for code that reads the flags once at its end.
long double TangentAsFlag(long double x);

}  // namespace operations
