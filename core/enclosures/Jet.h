// A function's Taylor coefficients over a box, as Arb balls: coefficient k
// encloses f^(k)(ξ)/k! for every ξ in the box, so that coefficient 0
// encloses the values, coefficient 1 the slopes, and so on. The evaluator
// (ProgramEnclosure.h) computes them; this holds them and turns 80-bit
// values into balls and balls into 80-bit bounds, rounded outward.
#pragma once

#include <arb.h>

#include <cstddef>

// The working precision of every ball, in bits: enough beyond 80-bit
// values that the rounding of a long chain of operations stays far below
// one 80-bit step.
inline constexpr slong kEnclosurePrecision = 128;

class Jet {
public:
    explicit Jet(slong length);
    Jet(const Jet& other);
    Jet(Jet&& other) noexcept;
    Jet& operator=(const Jet& other);
    Jet& operator=(Jet&& other) noexcept;
    ~Jet();

    slong Length() const { return length_; }
    arb_ptr Coefficients() { return coefficients_; }
    arb_srcptr Coefficients() const { return coefficients_; }
    arb_ptr operator[](slong k) { return coefficients_ + k; }
    arb_srcptr operator[](slong k) const { return coefficients_ + k; }
    // Every coefficient a ball of every real number: nothing is known.
    void Unknown();
    // Coefficients from 1 on unknown: the values are known, not the slopes.
    void SlopesUnknown();
    bool Finite() const;

private:
    slong length_ = 0;
    arb_ptr coefficients_ = nullptr;
};

// The ball that holds exactly this 80-bit value.
void SetExact(arb_t ball, long double value);
// A ball holding every value from low to high.
void SetInterval(arb_t ball, long double low, long double high);

// The ball's bounds as 80-bit values, rounded outward (-inf or +inf where
// it is not finite or reaches beyond the 80-bit range).
long double LowerBound(const arb_t ball);
long double UpperBound(const arb_t ball);
// The 80-bit value nearest the ball's middle.
long double NearestToMiddle(const arb_t ball);
