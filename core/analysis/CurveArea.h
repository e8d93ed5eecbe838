// The area under a curve between two x values: adaptive Gauss–Kronrod
// (7 and 15 points) in 80 bits, with an error estimate. An interval that
// holds a pole, a jump, a fault or a gap gives no number: the reason and
// the x where it starts.
#pragma once

#include <optional>
#include <string>

#include "GraphCurves.h"

struct Area {
    std::optional<long double> value;  // none when the area is refused
    long double error = 0;             // the estimate: the sum of |K15 - G7| over the pieces
    std::string problem;               // why it is refused
    const char* reason = "";           // the same as a word: "jump", "gap", "no-convergence"
    long double problemX = 0;          // and where that starts
};

// The signed area under the curve from `from` to `to` (either order).
Area AreaUnder(const Curve& curve, long double from, long double to);
