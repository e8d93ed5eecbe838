/*
 * Owns the array of Arb balls that holds a function's value and Taylor coefficients, and converts
 * between long double and balls. The integration builds its boxes with SetInterval and SetExact,
 * and reads its total back through the bounds and the nearest value. Rounding on the way goes
 * outward, so that an enclosure stays one; only NearestToMiddle rounds to nearest and encloses
 * nothing.
 */
#include "Jet.h"

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

Jet::Jet(slong length) : length_(length), coefficients_(_arb_vec_init(length)) {}

// Allocates an array of its own, then copies the balls' values, so the two jets share nothing.
Jet::Jet(const Jet& other) : Jet(other.length_) {
    _arb_vec_set(coefficients_, other.coefficients_, length_);
}

// The source is left with length 0 and a null array, which the destructor skips.
Jet::Jet(Jet&& other) noexcept
    : length_(std::exchange(other.length_, 0)),
      coefficients_(std::exchange(other.coefficients_, nullptr)) {}

Jet& Jet::operator=(const Jet& other) {
    // The copy is made first, then swapped in by the move assignment; the temporary frees the old
    // array. The length may change with it.
    if (this != &other) *this = Jet(other);
    return *this;
}

// The old array goes to `other`, which frees it when destroyed.
Jet& Jet::operator=(Jet&& other) noexcept {
    std::swap(length_, other.length_);
    std::swap(coefficients_, other.coefficients_);
    return *this;
}

Jet::~Jet() {
    if (coefficients_ != nullptr) _arb_vec_clear(coefficients_, length_);
}

void Jet::Unknown() {
    for (slong k = 0; k < length_; ++k) arb_indeterminate(coefficients_ + k);
}

// Starts at 1, so the value in coefficient 0 survives; the integration still bounds a corner's
// area with it.
void Jet::SlopesUnknown() {
    for (slong k = 1; k < length_; ++k) arb_indeterminate(coefficients_ + k);
}

bool Jet::Finite() const {
    for (slong k = 0; k < length_; ++k)
        if (!arb_is_finite(coefficients_ + k)) return false;
    return true;
}

void SetExact(arb_t ball, long double value) {
    if (!std::isfinite(value)) {
        arb_indeterminate(ball);
        return;
    }
    int exponent = 0;
    // For 3 the fraction is 0.75 and the exponent 2: the mantissa 0.75 * 2^64, scaled by 2^(2 -
    // 64), is 3 again. A 64-bit significand fits whole, so the cast drops nothing.
    const long double fraction = std::frexp(std::fabs(value), &exponent);  // in [0,5; 1)
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    arf_set_ui(arb_midref(ball), mantissa);
    arf_mul_2exp_si(arb_midref(ball), arb_midref(ball), exponent - 64);
    if (value < 0) arf_neg(arb_midref(ball), arb_midref(ball));
    mag_zero(arb_radref(ball));
}

void SetInterval(arb_t ball, long double low, long double high) {
    // A box with an end at 0 gets a ball that ends there too: a radius
    // rounded up would reach past 0, and abs, sqrt or ln would see values
    // of the other sign that the box does not hold.
    if ((low == 0 && high > 0) || (high == 0 && low < 0)) {
        arb_t half;
        arb_init(half);
        SetExact(half, (low == 0 ? high : -low) / 2);
        mag_t radius;
        mag_init(radius);
        arf_get_mag(radius, arb_midref(half));  // rounded up: the ball holds the whole box
        // The middle is the rounded radius r itself, not `half`, so that middle minus radius is
        // exactly 0. For [0; 3], r is 1.5 or just above and the ball is [0; 2r]; for [-3; 0] the
        // middle is negated.
        arf_set_mag(arb_midref(ball), radius);
        if (high == 0) arf_neg(arb_midref(ball), arb_midref(ball));
        mag_set(arb_radref(ball), radius);
        mag_clear(radius);
        arb_clear(half);
        return;
    }
    arb_t a, b;
    arb_init(a);
    arb_init(b);
    SetExact(a, low);
    SetExact(b, high);
    // The union's radius is rounded up, so the ball holds both ends and all between them, though
    // it may reach slightly past them.
    arb_union(ball, a, b, kEnclosurePrecision);
    arb_clear(a);
    arb_clear(b);
}

namespace {
// Each rounding goes the same way, up or down: first to a bound of the ball, then to 64 bits.
// Mixing directions could put the result inside the ball. A ball that is not finite gets an
// infinite end.
long double Bound(const arb_t ball, bool upper) {
    if (!arb_is_finite(ball))
        return upper ? std::numeric_limits<long double>::infinity()
                     : -std::numeric_limits<long double>::infinity();
    arf_t bound;
    arf_init(bound);
    if (upper)
        arb_get_ubound_arf(bound, ball, kEnclosurePrecision);
    else
        arb_get_lbound_arf(bound, ball, kEnclosurePrecision);
    mpfr_t value;
    mpfr_init2(value, 64);
    const mpfr_rnd_t direction = upper ? MPFR_RNDU : MPFR_RNDD;
    arf_get_mpfr(value, bound, direction);
    const long double result = mpfr_get_ld(value, direction);
    mpfr_clear(value);
    arf_clear(bound);
    return result;
}
}  // namespace

// Reads the midpoint alone, whatever the radius; a ball that is not finite gives NaN.
long double NearestToMiddle(const arb_t ball) {
    if (!arb_is_finite(ball)) return std::numeric_limits<long double>::quiet_NaN();
    mpfr_t value;
    mpfr_init2(value, 64);
    arf_get_mpfr(value, arb_midref(ball), MPFR_RNDN);
    const long double result = mpfr_get_ld(value, MPFR_RNDN);
    mpfr_clear(value);
    return result;
}

long double LowerBound(const arb_t ball) {
    return Bound(ball, false);
}

long double UpperBound(const arb_t ball) {
    return Bound(ball, true);
}
