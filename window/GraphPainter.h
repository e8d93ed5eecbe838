// Drawing the graph view's scene with a QPainter: on the view's widget, into
// an image, an SVG or a PDF alike, so that every export is what the view
// shows. Axes through the origin when it is in view (else along the
// edges), a light grid at ticks of 1, 2 or 5 × 10^k whose labels never
// overlap, each curve an antialiased path in its colour, and a legend.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "GraphSampler.h"
#include "GraphScale.h"

struct GraphScene {
    GraphRange range = kFirstGraphRange;
    std::vector<SampledCurve> curves;
    std::vector<bool> hidden;  // per curve, from the legend
    bool dark = false;
    std::optional<long double> traceX;  // the vertical line and values of the trace
};

// Samples the lines for a drawing of `size` at `pixelRatio` device pixels
// per unit: one sample per device pixel column.
GraphScene SampleScene(const std::vector<std::string>& lines, const GraphRange& range,
                       QSizeF size, double pixelRatio, bool dark);

// The colour of curve `index`: the Okabe–Ito palette, which readers with
// any common colour-vision deficiency can tell apart, in the memo's order.
QColor CurveColour(std::size_t index, bool dark);

// Paints the scene on a drawing of `size` logical units.
void PaintGraph(QPainter& painter, QSizeF size, const GraphScene& scene);

// The legend's entries, one per curve, where PaintGraph puts them.
std::vector<QRectF> LegendEntries(QSizeF size, const GraphScene& scene);
