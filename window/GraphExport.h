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

#include "GraphSampler.h"
#include "GraphScale.h"
#include "ImageExport.h"

// The format a file name asks for: "svg", "pdf", or a raster format as
// ImageFormatFor gives it; an empty name (standard output) is SVG.
ImageFormat GraphFormatFor(const QString& fileName);

struct GraphRequest {
    std::vector<std::string> lines;
    GraphRange range = kFirstGraphRange;
    QSize size{800, 600};     // in pixels (points for PDF)
    double pixelRatio = 1;    // device pixels per pixel, for raster formats
    bool dark = false;
    std::vector<bool> hidden;  // curves the legend hid; empty for none
};

// The graph encoded in `format`; false with the reason in `error`. The
// curves as drawn go to `curves` when given, for the faults and errors a
// caller reports.
bool EncodeGraph(const GraphRequest& request, const QString& format, QByteArray& bytes,
                 QString& error, std::vector<SampledCurve>* curves = nullptr);
