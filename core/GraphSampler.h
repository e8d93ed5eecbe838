// The graph view's curves, sampled for a drawing: at least one sample per
// pixel column through the series path (generated code where it covers the
// curve), refined where neighbouring samples lie far apart, and broken into
// pieces where the curve jumps or has no value, so that no stroke ever
// crosses a pole. Faults and errors are kept per curve: the view never
// stops on one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Fault.h"
#include "GraphScale.h"

struct GraphPoint {
    long double x = 0;
    long double y = 0;
};

struct SampledCurve {
    std::string text;                              // the line of the curves memo
    std::vector<std::vector<GraphPoint>> pieces;   // polylines, left to right
    std::optional<std::string> error;              // an engine message: nothing drawn
    std::optional<Fault> fault;                    // the leftmost floating-point fault
    long double faultX = 0;                        // where it arose
};

// Samples every line over the mapping's x range, `columns` samples (one per
// device pixel column, at least 2) and the refinements between them.
std::vector<SampledCurve> SampleCurves(const std::vector<std::string>& lines,
                                       const GraphMapping& mapping, int columns);

// What the legend says of a curve beyond its text: the engine's message,
// or the fault and the first x where it arose ("Floating point overflow.
// from x = 11,36"), or nothing.
std::string LegendNote(const SampledCurve& curve);

// The value of a curve at one x, in 80 bits, as the trace shows it; none
// where the curve has no value there.
std::optional<long double> CurveValueAt(const std::string& line, long double x);
