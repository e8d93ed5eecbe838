// Drawing the graph view's scene with a QPainter: on the view's widget, into
// an image, an SVG or a PDF alike, so that every export is what the view
// shows. Axes through the origin when it is in view (else along the
// edges), a light grid at ticks of 1, 2 or 5 × 10^k whose labels never
// overlap, each curve an antialiased path in its colour, and a legend.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

#include "GraphModel.h"

// The palette's colour `index` (a curve's own): the Okabe–Ito palette,
// which readers with any common colour-vision deficiency can tell apart.
QColor CurveColour(std::size_t index, bool dark);

// Paints the scene on a drawing of `size` logical units: its curves, then
// its marks over them.
void PaintGraph(QPainter& painter, QSizeF size, const GraphScene& scene);
// The layer that changes only with a new scene, heavy for crowded curves:
// the background, grid, axes, shaded area and curves. It paints on an
// image on any thread.
void PaintGraphCurves(QPainter& painter, QSizeF size, const GraphScene& scene);
// That layer painted only within `region`, over a layer of the scene
// before: there it is what PaintGraphCurves paints.
void RepaintGraphCurves(QPainter& painter, QSizeF size, const GraphScene& scene,
                        const QRegion& region);
// The layer that follows the pointer, light: the points, the trace, the
// pinned labels, the area's panel and the legend.
void PaintGraphMarks(QPainter& painter, QSizeF size, const GraphScene& scene);
// Its two parts: what moves with the pointer, then the legend over it,
// which changes only with the scene and can be drawn once for it.
void PaintGraphPointerMarks(QPainter& painter, QSizeF size, const GraphScene& scene);
void PaintGraphLegend(QPainter& painter, QSizeF size, const GraphScene& scene);
// Where PaintGraphPointerMarks draws, found without drawing, a few pixels
// wide of each mark: what a pointer move has to repaint, with the region
// before it. Empty when there is nothing.
QRegion PointerMarksRegion(QSizeF size, const GraphScene& scene);

// A tick's label: its text, drawn from `baseline`, within `box`.
struct TickLabel {
    QString text;
    QPointF baseline;
    QRectF box;
};
// The axes' tick labels and the figure's texts, where PaintGraph puts them.
std::vector<TickLabel> TickLabels(QSizeF size, const GraphScene& scene);

// A legend entry's whole text (the legend cuts a long one short).
QString LegendText(const SampledCurve& curve, const FigureStyle& style);
// Where the curves' layer puts what does not follow the curves: the
// labels, the y axis's column and the x axis's ticks (on the range shown).
struct CurvesLayout {
    std::vector<TickLabel> labels;
    double axisColumn = 0;
    std::vector<long double> xTicks, xMinor;
    long double xMin = 0, xMax = 0;
};
CurvesLayout CurvesLayoutOf(QSizeF size, const GraphScene& scene);
// What of a layer laid out as `before`, moved `shift` units right, is not
// where a layer laid out as `now` has it: the labels and the y axis that
// did not move with the curves. None when the ticks did not either (a
// wider label changed the step): the layer is then painted whole.
std::optional<QRegion> LayoutMoveDamage(const CurvesLayout& before, const CurvesLayout& now,
                                        double shift, QSizeF size);

// The legend's entries, one per curve, where PaintGraph puts them.
std::vector<QRectF> LegendEntries(QSizeF size, const GraphScene& scene);
// The legend's box with its border (empty when it has none).
QRectF LegendBox(QSizeF size, const GraphScene& scene);
// Chooses the automatic legend's corner once for the scene (its
// `legendCorner`), so that later paints and hit tests do not.
void PlaceLegend(QSizeF size, GraphScene& scene);

// A point's label as the results write numbers: "(x; y)".
QString PointLabel(long double x, long double y);
// The pinned labels' boxes, one per pin of the scene, where PaintGraph puts
// them.
std::vector<QRectF> PinBoxes(QSizeF size, const GraphScene& scene);

// What the shaded area's panel says: the area from … to … with its error,
// or why there is none, in the user's language.
QString AreaText(const GraphScene::ShadedArea& shaded);
