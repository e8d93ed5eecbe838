// The graph view's curves, sampled for a drawing: each by its kind's
// sampler (a function of x: FunctionSampler.h) into polylines broken
// wherever the curve jumps or has no value, so that no stroke ever crosses
// a pole. Faults and errors are kept per curve: the view never stops on one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Fault.h"
#include "GraphCurves.h"
#include "GraphScale.h"

struct GraphPoint {
    long double x = 0;
    long double y = 0;
};

struct CurveColumns;

struct SampledCurve {
    Curve curve;
    std::size_t line = 0;                         // the curve's line in the memo, from 0
    std::vector<std::vector<GraphPoint>> pieces;  // polylines, left to right
    std::optional<std::string> error;             // an engine message: nothing drawn
    std::optional<Fault> fault;  // the leftmost floating-point fault; its line is `line`
    long double faultX = 0;      // where it arose
    // Each column as sampled, for the next frame of a pan to reuse (none
    // where nothing was drawn).
    std::shared_ptr<const CurveColumns> columns;
};

// Asked between two curves by work done on a worker: true to give up (the
// work is stale), leaving what was done so far.
using WorkStopped = std::function<bool()>;

// Samples each curve on the grid's x values and the refinements between
// them; `mapping` says how far apart two values lie on the drawing.
// Curve i is on line lines[i] of the memo (i itself when none are given).
// Several curves are shared out between this thread and a helper, so
// `stopped` must be safe to call from both; when it stops the work, the
// curves before the first one left out are returned.
// `before` is the sampling of the frame before, if any: the columns a curve
// of the same id had there, on the same grid and rows (a pan along x), are
// reused where they would come out the same, so that the result is that of
// a sampling without it, to the bit. Only a sampling asked to keep its
// columns (for the frame after) lends them: at most kMostCurvesKept curves,
// each of at most kMostStepsKept points a column and kStepsKeptBeyond
// more (a crowded curve is sampled again at each frame rather than held in
// memory; a pole's few hundred halvings are not a crowd).
enum class KeepColumns { No, ForAPan };
inline constexpr std::size_t kMostCurvesKept = 64;
inline constexpr std::size_t kMostStepsKept = 4;
inline constexpr std::size_t kStepsKeptBeyond = 4096;
std::vector<SampledCurve> SampleCurves(const std::vector<Curve>& curves,
                                       const GraphMapping& mapping, const SampleGrid& grid,
                                       const std::vector<std::size_t>& lines = {},
                                       const WorkStopped& stopped = {},
                                       const std::vector<SampledCurve>& before = {},
                                       KeepColumns keep = KeepColumns::No);

// What the legend says of a curve beyond its text: the engine's message,
// or the fault and the first x where it arose ("Floating point overflow.
// from x = 11,36"), or nothing.
std::string LegendNote(const SampledCurve& curve);
