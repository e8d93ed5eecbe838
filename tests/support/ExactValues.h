// Checks of 80-bit answers against exact values written as decimals (from
// mpmath), in Arb's arithmetic at 256 bits: whether an enclosure holds the
// exact value, and whether a value is the 80-bit one nearest it.
#pragma once

#include <arb.h>

#include <cmath>

#include "Jet.h"

namespace test_support {

// Whether low <= exact <= high.
inline bool Holds(long double low, long double high, const arb_t exact) {
    arb_t a, b;
    arb_init(a);
    arb_init(b);
    SetExact(a, low);
    SetExact(b, high);
    const bool held = arb_le(a, exact) && arb_le(exact, b);
    arb_clear(a);
    arb_clear(b);
    return held;
}

inline bool Holds(long double low, long double high, const char* exact) {
    arb_t e;
    arb_init(e);
    arb_set_str(e, exact, 256);
    const bool held = Holds(low, high, e);
    arb_clear(e);
    return held;
}

// Whether no 80-bit neighbour of x lies nearer the exact value than x.
inline bool Nearest(long double x, const char* exact) {
    arb_t e, here, below, above;
    for (arb_ptr p : {e, here, below, above}) arb_init(p);
    arb_set_str(e, exact, 256);
    SetExact(here, x);
    SetExact(below, std::nextafter(x, -INFINITY));
    SetExact(above, std::nextafter(x, INFINITY));
    for (arb_ptr p : {here, below, above}) {
        arb_sub(p, p, e, 256);
        arb_abs(p, p);
    }
    const bool nearest = arb_le(here, below) && arb_le(here, above);
    for (arb_ptr p : {e, here, below, above}) arb_clear(p);
    return nearest;
}

}  // namespace test_support
