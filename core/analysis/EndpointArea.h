// The area under a curve that has an integrable singularity at an end of
// the range (x^(-0,5) or ln(x) at 0, a removable 0/0 such as x/(exp(x)-1)
// at 0): the tanh–sinh rule, whose nodes crowd towards the ends without
// reaching them, in 80 bits, halving its step until two estimates agree.
// An estimate, not a proof.
#pragma once

#include <optional>

#include "GraphCurves.h"

struct EndpointArea {
    long double value = 0;
    long double error = 0;  // the last two estimates' difference
};

// The signed area from low to high (low < high), or none where the rule
// does not settle or the curve has no value at a node.
std::optional<EndpointArea> DoubleExponentialArea(const Curve& curve, long double low,
                                                  long double high);
