// The graph view's curves' layer (PaintGraphCurves on an image), with what
// it was drawn from: the next frame of a pan along x moves it and paints
// only what the move changed, for the same pixels as a layer painted whole.
#pragma once

#include <QImage>
#include <QRegion>
#include <QSizeF>
#include <functional>

#include "GraphModel.h"
#include "GraphPainter.h"
#include "PanRedraw.h"

struct CurvesLayer {
    QImage image;  // opaque: shown by a plain copy
    DrawnScene drawn;
    CurvesLayout layout;
    QRegion painted;  // what this frame painted: all of it, or what a pan changed
};

// The layer of `scene` on a drawing of `size` units at `ratio` device
// pixels each. `before`, the layer of the scene the sampling of `scene`
// reused (if any), is moved when `scene` is a pan of it. `meanwhile`, the
// caller's work that neither the layer nor its painting reads (it may set
// the scene's legend), runs on this thread while the layer is moved, or
// before it is painted.
CurvesLayer DrawCurvesLayer(QSizeF size, double ratio, const GraphScene& scene,
                            const CurvesLayer* before, const std::function<void()>& meanwhile = {});
