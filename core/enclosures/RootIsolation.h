// Every root of a function over a range, found by subdividing the range
// with enclosures, not by sampling it: each stretch of the range is proven
// to hold no root, proven to hold exactly one (then narrowed to two
// neighbouring 80-bit values), proven to be 0 all along, or, once it is as
// narrow as the subdivision goes or the budget is spent, left undecided
// with the reason.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "ProgramEnclosure.h"

// A function as the isolation asks it: `length` Taylor coefficients over
// every x of a ball (ProgramEnclosure::EncloseBall, or a derivative or a
// difference made of such).
using BoxFunction = std::function<BoxEnclosure(arb_srcptr x, slong length)>;
// The expression's own.
BoxFunction BoxFunctionOf(const ProgramEnclosure& expression);

struct IsolatedRoot {
    // Holds the exact root, and no other: the function is continuous over
    // it, has opposite signs at its ends, and a slope that is never 0.
    long double low = 0;
    long double high = 0;
    // The 80-bit value nearest the root, and whether that is proven (the
    // sign at the exact middle of low and high told which end is nearer).
    long double nearest = 0;
    bool nearestProven = false;
    // The sign of the function just left of the root: -1 or 1, or 0 for a
    // root at an 80-bit value where no box around it told.
    int signBefore = 0;
};

struct Stretch {
    enum class Kind { Zero, Undecided };
    Kind kind = Kind::Undecided;
    long double low = 0;
    long double high = 0;
    // For an undecided stretch, one of "pole", "jump", "gap", "touching",
    // "budget", "language-rule", "no-enclosure".
    const char* reason = "";
};

struct Isolation {
    std::vector<IsolatedRoot> roots;  // left to right
    std::vector<Stretch> stretches;   // left to right, neighbours of one kind joined
};

// The most boxes one isolation encloses: a few hundred milliseconds.
inline constexpr std::size_t kIsolationBudget = 40000;

Isolation IsolateRoots(const BoxFunction& f, long double low, long double high,
                       std::size_t budget = kIsolationBudget);

// The derivative of f, as a function of its own: coefficient k of the
// result is (k + 1) times coefficient k + 1 of f's.
BoxFunction SlopeOfBox(BoxFunction f);
// f - g.
BoxFunction DifferenceOfBoxes(BoxFunction f, BoxFunction g);
