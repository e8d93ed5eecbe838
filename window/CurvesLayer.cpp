#include "CurvesLayer.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "HelperThread.h"

namespace {
constexpr QImage::Format kLayerFormat = QImage::Format_RGB32;  // opaque: shown by a plain copy

// The images of the last layers made on this thread. A new layer is drawn
// into one of them that nobody else holds any more (the layer before the
// one on show, at the second frame on), rather than into fresh memory: a
// layer is 6.4 MB at 1600 × 1000, taken from the system and given back at
// each frame, and the first touch of each of its pages faults.
std::vector<QImage>& KeptLayers() {
    thread_local std::vector<QImage> kept;
    return kept;
}

// An image of `pixels` whose contents are to be drawn over whole. Only an
// image nobody else holds is taken: drawing into a shared one would copy it
// first (images share their pixels until written), which is the cost spared.
QImage LayerImage(QSize pixels, double ratio) {
    std::vector<QImage>& kept = KeptLayers();
    std::erase_if(kept, [&](const QImage& image) { return image.size() != pixels; });
    QImage image;
    const auto free = std::find_if(kept.begin(), kept.end(),
                                   [](const QImage& held) { return held.isDetached(); });
    if (free != kept.end()) {
        image = std::move(*free);
        kept.erase(free);
    } else {
        image = QImage(pixels, kLayerFormat);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

// Keeps a share of the layer's image for a later frame to draw into, once
// nobody else holds it.
void KeepForReuse(const QImage& image) {
    constexpr std::size_t kMostKept = 3;  // the one drawn, the one on show, the one before
    std::vector<QImage>& kept = KeptLayers();
    kept.push_back(image);
    if (kept.size() > kMostKept) kept.erase(kept.begin());
}

// `before`'s pixels moved right by `shift` device columns (left when
// negative); the columns it leaves are painted after. The copy runs on the
// helper while this thread runs `meanwhile`: it is a tenth of a pan's frame.
QImage Moved(const QImage& before, long shift, const std::function<void()>& meanwhile) {
    QImage image = LayerImage(before.size(), before.devicePixelRatio());
    const long width = image.width();
    const long kept = width - std::labs(shift);
    const std::size_t pixel = static_cast<std::size_t>(image.depth() / 8);
    uchar* const pixels = image.bits();  // here: bits() may detach
    const auto copy = [&] {
        for (int row = 0; row < image.height(); ++row) {
            const uchar* from = before.constScanLine(row) + (shift < 0 ? -shift : 0) * pixel;
            uchar* to = pixels + row * image.bytesPerLine() + (shift > 0 ? shift : 0) * pixel;
            std::memcpy(to, from, static_cast<std::size_t>(kept) * pixel);
        }
    };
    if (meanwhile)
        HelperThread::OfThisThread().Together(copy, meanwhile);
    else
        copy();
    return image;
}

// The columns to paint again, as whole-height strips in drawing units,
// reaching past them by the curves' half pen and its smoothing.
QRegion Strips(const PanRedraw& redraw, QSizeF size, double ratio, const FigureStyle& style) {
    const double reach = (style.lineWidth > 0 ? style.lineWidth : 2) / 2 + 2;
    QRegion strips;
    for (const ColumnSpan& span : redraw.columns) {
        const double left = std::floor(static_cast<double>(span.from) / ratio - reach);
        const double right = std::ceil(static_cast<double>(span.to) / ratio + reach);
        strips += QRectF(left, 0, right - left, size.height()).toAlignedRect();
    }
    return strips;
}

// Where a layer `width` units wide at `ratio` splits in two bands of
// columns: a column of units near the middle that is a whole device column
// too. None when no such column is near.
std::optional<int> BandSplit(double width, double ratio) {
    const int middle = static_cast<int>(width / 2);
    for (int column = middle; column > middle - 16 && column > 0; --column) {
        const double device = column * ratio;
        if (device == std::floor(device)) return column;
    }
    return std::nullopt;
}

// The layer painted within `region` (all of it when none), in two bands of
// columns at once, the left one on a helper thread: its curves' strokes
// are most of a frame, and each band places and strokes only the points
// near it, as a pan's repaint does. Each painter works on the whole image,
// clipped to its band; the two write apart columns.
void PaintInBands(QImage& image, QSizeF size, const GraphScene& scene,
                  const std::optional<QRegion>& region) {
    const std::optional<int> split = BandSplit(size.width(), image.devicePixelRatio());
    const QRect whole(QPoint(0, 0),
                      QSizeF(std::ceil(size.width()), std::ceil(size.height())).toSize());
    const QRegion within = region ? *region & whole : QRegion(whole);
    const QRegion left = split ? within & QRect(0, 0, *split, whole.height()) : QRegion();
    const QRegion right = within - left;
    if (left.isEmpty() || right.isEmpty()) {
        QPainter painter(&image);
        if (region)
            RepaintGraphCurves(painter, size, scene, *region);
        else
            PaintGraphCurves(painter, size, scene);
        return;
    }
    uchar* const pixels = image.bits();  // once: bits() may detach
    const auto paint = [&](const QRegion& band) {
        QImage shared(pixels, image.width(), image.height(), image.bytesPerLine(), image.format());
        shared.setDevicePixelRatio(image.devicePixelRatio());
        QPainter painter(&shared);
        RepaintGraphCurves(painter, size, scene, band);
    };
    HelperThread::OfThisThread().Together([&] { paint(left); }, [&] { paint(right); });
}

CurvesLayer PaintedWhole(QSizeF size, double ratio, const GraphScene& scene, DrawnScene drawn) {
    CurvesLayer layer{LayerImage((size * ratio).toSize(), ratio), std::move(drawn),
                      CurvesLayoutOf(size, scene), QRegion()};
    layer.painted = QRect(QPoint(0, 0), size.toSize());
    PaintInBands(layer.image, size, scene, std::nullopt);
    KeepForReuse(layer.image);
    return layer;
}
}  // namespace

CurvesLayer DrawCurvesLayer(QSizeF size, double ratio, const GraphScene& scene,
                            const CurvesLayer* before, const std::function<void()>& meanwhile) {
    const auto whole = [&](DrawnScene drawn) {
        if (meanwhile) meanwhile();
        return PaintedWhole(size, ratio, scene, std::move(drawn));
    };
    const GraphSize drawing{static_cast<int>(size.width()), static_cast<int>(size.height())};
    DrawnScene drawn = DrawnSceneOf(scene, drawing, ratio);
    const QSize pixels = (size * ratio).toSize();
    if (before == nullptr || before->image.size() != pixels) return whole(std::move(drawn));
    const std::optional<PanRedraw> redraw = RedrawAfterPan(before->drawn, drawn, scene);
    if (!redraw || std::labs(redraw->shift) >= pixels.width()) return whole(std::move(drawn));
    CurvesLayout layout = CurvesLayoutOf(size, scene);
    const double shift = static_cast<double>(redraw->shift) / ratio;
    const std::optional<QRegion> moved = LayoutMoveDamage(before->layout, layout, shift, size);
    if (!moved) return whole(std::move(drawn));
    CurvesLayer layer{Moved(before->image, redraw->shift, meanwhile), std::move(drawn),
                      std::move(layout), QRegion()};
    layer.painted =
        (Strips(*redraw, size, ratio, scene.style) + *moved) & QRect(QPoint(0, 0), size.toSize());
    PaintInBands(layer.image, size, scene, layer.painted);
    KeepForReuse(layer.image);
    return layer;
}
