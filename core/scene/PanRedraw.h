// What a pan along x leaves to draw again of a drawing of the curves. The
// drawing of the frame before is moved by the columns the view moved, and
// only the columns whose strokes may differ are drawn again: those exposed,
// those the sampler did not copy from the frame before, and the chunks the
// drawing's edges cut. A curve's points are simplified chunk by chunk, on
// chunks of grid columns fixed by the grid's anchor, so that a chunk's
// strokes depend on its own points alone and move with them.
#pragma once

#include <optional>
#include <vector>

#include "GraphCurves.h"
#include "GraphModel.h"
#include "GraphScale.h"

// Grid columns a drawing simplifies its curves in, each chunk on its own.
inline constexpr long kDrawingChunk = 32;

// The x values where the grid's chunks begin within it: its samples at
// every kDrawingChunk-th column of the grid, counted from its anchor. A
// point at or right of one and left of the next is in that chunk.
std::vector<long double> ChunkStarts(const SampleGrid& grid);

// What a drawing of a scene's curves was made from, besides their points.
struct DrawnScene {
    GraphRange range;
    SampleGrid grid;
    GraphSize size;
    double pixelRatio = 1;
    bool dark = false;
    FigureStyle style;
    struct DrawnCurve {
        Curve curve;
        bool hidden = false;
        bool drawn = false;  // it has points and no error
    };
    std::vector<DrawnCurve> curves;
    bool shaded = false;
};
DrawnScene DrawnSceneOf(const GraphScene& scene, GraphSize size, double pixelRatio);

// Device columns [from, to) of a drawing, from its left edge.
struct ColumnSpan {
    long from = 0;
    long to = 0;
    friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};

// A drawing of `before` moved right by `shift` device columns (left when
// negative), and the columns of it that must then be drawn again, left to
// right and apart, to be the drawing of `now`; `now` is sampled on the
// frame before, whose columns were `before`'s (SampleCurves' `before`).
struct PanRedraw {
    long shift = 0;
    std::vector<ColumnSpan> columns;
};
// None when the drawing must be made again whole: anything but a pan along
// x by whole device columns of the same curves on the same grid, or a curve
// whose columns were not kept.
std::optional<PanRedraw> RedrawAfterPan(const DrawnScene& before, const DrawnScene& now,
                                        const GraphScene& scene);
