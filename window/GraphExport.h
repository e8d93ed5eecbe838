// The graph view's drawing as the bytes of a file, for the view's "Save
// as…" and for --graph alike: SVG (vector: one path per curve, labels as
// text), PDF (vector: one page the drawing's size), or any raster format Qt
// writes here. Exports are always light, whatever the screen's palette.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <string>
#include <vector>

#include "GraphModel.h"
#include "ImageExport.h"

// The format a file name asks for: "svg", "pdf", or a raster format as
// ImageFormatFor gives it; an empty name (standard output) is SVG.
ImageFormat GraphFormatFor(const QString& fileName);

// A drawing to export: the curves and the view's state (range, hidden
// curves, palette; the trace is never drawn), at a size.
struct GraphFigure {
    CurveSet curves;
    GraphViewState state;
    GraphSize size = kFirstGraphSize;  // in pixels (points for PDF)
    double pixelRatio = 1;             // device pixels per pixel, for raster formats
};

// The figure encoded in `format`, its hidden curves left out; false with
// the reason in `error`. The curves as drawn go to `curves` when given,
// for the faults and errors a caller reports.
bool EncodeGraph(const GraphFigure& figure, const QString& format, QByteArray& bytes,
                 QString& error, std::vector<SampledCurve>* curves = nullptr);
