// The points of one curve or of two found by enclosures over the whole
// range (RootIsolation.h), independent of the pixels: its roots, its
// extrema (the roots of its derivative, with a change of sign), where it
// meets another curve, and its value at 0, each with an enclosure proven to
// hold the exact point; and the stretches it could not decide or where it
// is 0 all along.
#pragma once

#include <optional>
#include <vector>

#include "CurveKinds.h"
#include "GraphCurves.h"
#include "RootIsolation.h"

// What is proven of one answer.
struct Proof {
    bool proven = false;
    long double low = 0;  // the enclosure, when proven
    long double high = 0;
    const char* reason = "no-enclosure";  // when not
};

struct ProvenPoint {
    enum class Kind { Root, Minimum, Maximum, Crossing };
    Kind kind = Kind::Root;
    // The x reported: the 80-bit value nearest the exact point where the
    // enclosure is narrower than two 80-bit steps and says which; else none.
    std::optional<long double> nearest;
    Proof proof;
};

struct ProvenAnswers {
    bool usable = false;  // false: the curve has no enclosure (its error, a name it lacks)
    std::vector<ProvenPoint> points;  // roots, then extrema, each left to right
    std::vector<Stretch> zeros;       // where the curve is 0 all along
    std::vector<Stretch> undecided;   // where its roots or extrema stay undecided
};

// The curve's roots and extrema over [low, high].
ProvenAnswers ProveCurve(const Curve& curve, long double low, long double high);
// Where two curves meet over [low, high]; the undecided stretches are theirs.
ProvenAnswers ProveCrossings(const Curve& a, const Curve& b, long double low, long double high);
// The curve's value at x, enclosed.
Proof ProveValueAt(const Curve& curve, long double x);

// The curve's signed area from low to high, enclosed, and its middle; or
// why not and where the trouble starts (Integration.h).
struct ProvenArea {
    Proof proof;
    long double value = 0;
    long double where = 0;
};
ProvenArea ProveArea(const Curve& curve, long double low, long double high);
