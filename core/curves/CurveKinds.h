// What each kind of curve is to the code above it: how it is labelled and
// stroked, and which answers it has. The scene, the painter, the legend,
// exports and sessions ask these, never the kind itself, so that a new kind
// is one more entry here (with its reader, its sampler and its answers)
// rather than a change to each of them.
#pragma once

#include <cstdint>

#include "CurveRelation.h"

enum class CurveStroke { Solid, Dashed };

// The answers a kind supports, as flags.
enum class CurveAnswer : std::uint32_t {
    Roots = 1,          // where it meets the x axis
    Extrema = 2,        // its minima and maxima
    YAxis = 4,          // where it meets the y axis
    Intersections = 8,  // where it meets the other curves that have them
    Area = 16,          // the signed area to the x axis over an x span
    Derivative = 32,    // its derivative can be drawn beside it
    Table = 64,         // a column of --table
};

struct CurveKindTraits {
    const char* labelPrefix = "";  // before the line's text in a legend or a table
    CurveStroke stroke = CurveStroke::Solid;
    std::uint32_t answers = 0;  // CurveAnswer flags
};

const CurveKindTraits& TraitsOf(CurveKind kind);
bool HasAnswer(CurveKind kind, CurveAnswer answer);
