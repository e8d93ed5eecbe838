// A curve's expression evaluated over a box of its variable in ball
// arithmetic (Arb), for answers that are proven: decimal numbers as the
// exact decimals they are written as, pi as π (a sheet's names, pi
// redefined included, as their 80-bit values), each function as its
// mathematical value, and the functions the language defines by its own
// rule (int, floor, ceil, frac, sign, %, ldexp, max, min) by that rule in
// exact arithmetic. What holds over the box comes with the enclosure: where
// the expression has a value, whether it is continuous there, whether its
// slopes hold.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Jet.h"
#include "SheetNames.h"

struct BoxFacts {
    bool everywhere = true;  // the expression has a value at every point of the box
    bool nowhere = false;    // it has a value at no point of the box
    bool continuous = true;  // it is continuous over the box (where it has a value)
    bool smooth = true;      // differentiable over it, so the coefficients past 0 hold
    // Why the enclosure proves nothing, when it does not: "language-rule"
    // (an operation whose rule is not the mathematical one there, as sin
    // beyond 2^63 or roundto's doubles) or "no-enclosure".
    const char* gap = nullptr;
};

struct BoxEnclosure {
    Jet jet;  // its Taylor coefficients over the box, where it has a value
    BoxFacts facts;
};

class ProgramEnclosure {
public:
    // The expression `text` as a function of `variable`, reading `names`
    // (which may be null: then only pi and the variable).
    ProgramEnclosure(std::string_view text, std::string_view variable, const SheetNames* names);
    ~ProgramEnclosure();
    ProgramEnclosure(ProgramEnclosure&&) noexcept;
    ProgramEnclosure& operator=(ProgramEnclosure&&) noexcept;

    // False for a text that does not compile or reads a name it lacks.
    bool Usable() const { return usable_; }

    // `length` Taylor coefficients (1: the values only; 2: and the slopes)
    // over every x from low to high.
    BoxEnclosure Enclose(long double low, long double high, slong length) const;
    // The same over a ball of x.
    BoxEnclosure EncloseBall(const arb_t x, slong length) const;

    struct Step;

private:
    std::vector<Step> steps_;
    bool usable_ = false;
};
