// A pan's frame moves the curves' layer of the frame before and paints
// only what the move changed: after any sequence of pans the layer is the
// layer painted whole, pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "CurvesLayer.h"

namespace {
// Poles, edges, jumps, a fault on the right and a cubic.
const std::vector<std::string> kLines{"sin(x)",   "tan(x)",   "sqrt(x)",     "logn(2;x)",
                                      "sin(1/x)", "abs(x)/x", "exp(x*1000)", "x^3/5+x^2-x"};

// How two images differ: in how many pixels at all, and in how many by
// more than the few levels of a smoothed edge's shade that rounding moves.
// A moved stroke lies where a whole paint puts it to within the 80-bit
// rounding of its place, which may change the coverage of a steep edge's
// pixel by one level; and a layer is painted whole in two bands of columns
// at once, each clipped to its own, where the raster engine shades a thin
// stroke cut by the seam a few levels apart from one paint of the whole.
constexpr int kSeamLevels = 4;
struct Difference {
    int pixels = 0;
    int beyondRounding = 0;
    int largest = 0;  // in levels of a colour's channel
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference difference;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (p == q) continue;
            ++difference.pixels;
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            difference.beyondRounding += most > kSeamLevels;
            difference.largest = std::max(difference.largest, most);
        }
    return difference;
}

// The layers are the same but for a few edge pixels a few levels apart.
void ExpectSameLayer(const QImage& moved, const QImage& whole) {
    ASSERT_EQ(moved.size(), whole.size());
    const Difference difference = Compare(moved, whole);
    EXPECT_EQ(difference.beyondRounding, 0);
    EXPECT_LE(difference.pixels, whole.width() * whole.height() / 800);
}

// The layer as one painter paints it whole, on one thread.
QImage OnePaintOfTheWhole(QSizeF size, double ratio, const GraphScene& scene) {
    QImage image((size * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    PaintGraphCurves(painter, size, scene);
    return image;
}

struct Frame {
    GraphScene scene;
    CurvesLayer layer;
};

class CurvesLayerPan : public testing::TestWithParam<double> {
protected:
    // The next frame after a pan of dx, dy pixels, as the view makes it.
    Frame PanFrom(const Frame& before, double dx, double dy) {
        state_.range =
            PanByPixels(GraphMapping(state_.range, kSize.width(), kSize.height()), dx, dy);
        Frame frame{Scene(&before.scene), {}};
        frame.layer = DrawCurvesLayer(kSize, GetParam(), frame.scene, &before.layer);
        return frame;
    }
    Frame First() {
        const int columns = static_cast<int>(kSize.width() * GetParam());
        state_.gridAnchor =
            GridAnchor::Of(GraphMapping(state_.range, kSize.width(), kSize.height()).Grid(columns));
        Frame frame{Scene(nullptr), {}};
        frame.layer = DrawCurvesLayer(kSize, GetParam(), frame.scene, nullptr);
        return frame;
    }
    QImage DrawnWhole(const GraphScene& scene) {
        return DrawCurvesLayer(kSize, GetParam(), scene, nullptr).image;
    }

    const QSizeF kSize{400, 300};
    CurveSet curves_{kLines};
    GraphViewState state_;

private:
    GraphScene Scene(const GraphScene* before) {
        return BuildScene(curves_, state_, {400, 300}, GetParam(), HiddenCurves::InLegend, {},
                          before, KeepColumns::ForAPan);
    }
};
}  // namespace

// Both ways, one pixel to half the drawing, across the y axis (its labels
// pinned to an edge, then on the axis) and back, at 1, 1.5 and 2 device
// pixels per pixel: every frame equals the layer painted whole, and a
// short pan paints a small part of it.
TEST_P(CurvesLayerPan, EveryPanPaintsWhatAWholePaintPaints) {
    Frame frame = First();
    const double area = kSize.width() * kSize.height();
    for (const double dx :
         {1.0, 3.0, -7.0, 40.0, -2.0, 150.0, 160.0, -1.0, -330.0, 2.0, 1000.0, -5.0}) {
        SCOPED_TRACE(testing::Message() << "pan " << dx);
        frame = PanFrom(frame, dx, 0);
        ExpectSameLayer(frame.layer.image, OnePaintOfTheWhole(kSize, GetParam(), frame.scene));
        double painted = 0;
        for (const QRect& rect : frame.layer.painted) painted += rect.width() * rect.height();
        // At 1.5 device pixels per pixel the grid's columns may not move
        // with the drawing (a pixel is a column and a half): it is painted
        // whole, and only equality is asked there.
        if (std::abs(dx) <= 7 && GetParam() == std::round(GetParam())) {
            EXPECT_LT(painted, area / 2);
        }
    }
}

// A vertical pan paints the layer whole, and so does any pan of a dashed
// derivative or of a crowded curve (tan(x*300), whose columns the sampler
// does not keep).
TEST_P(CurvesLayerPan, AVerticalPanADerivativeOrACrowdedCurvePaintsTheWholeLayer) {
    const QRegion whole(QRect(QPoint(0, 0), kSize.toSize()));
    const Frame first = First();
    const Frame moved = PanFrom(first, 0, 3);
    EXPECT_EQ(moved.layer.painted, whole);
    EXPECT_EQ(Compare(moved.layer.image, DrawnWhole(moved.scene)).pixels, 0);
    EXPECT_NE(PanFrom(moved, 2, 0).layer.painted, whole);
    state_.derivatives.insert(curves_.Curves()[0].id);
    const Frame derivative = First();
    EXPECT_EQ(PanFrom(derivative, 2, 0).layer.painted, whole);
    curves_ = CurveSet(std::vector<std::string>{"sin(x)", "tan(x*300)"});
    const Frame crowded = First();
    EXPECT_EQ(PanFrom(crowded, 2, 0).layer.painted, whole);
}

// Layers are drawn into the memory of earlier ones: those still held (on
// show, or the frame a pan moves) keep their pixels however many are drawn
// after them, and each new layer is the layer painted whole.
TEST_P(CurvesLayerPan, LayersStillHeldAreNeverDrawnOver) {
    const Frame first = First();
    const QImage firstPixels = first.layer.image.copy();
    Frame latest = PanFrom(first, 5, 0);
    const QImage secondPixels = latest.layer.image.copy();
    const Frame second = latest;
    for (const double dx : {-3.0, 0.0, 8.0, 2.0}) {
        latest = dx == 0 ? First() : PanFrom(latest, dx, 0);
        ExpectSameLayer(latest.layer.image, OnePaintOfTheWhole(kSize, GetParam(), latest.scene));
    }
    EXPECT_EQ(first.layer.image, firstPixels);
    EXPECT_EQ(second.layer.image, secondPixels);
}

INSTANTIATE_TEST_SUITE_P(AtOneToTwoDevicePixels, CurvesLayerPan, testing::Values(1.0, 1.5, 2.0));

// A whole layer is painted in two bands of columns at once: it is one
// paint of the whole but for a few pixels of strokes cut by the seam, a few
// levels apart, at ratios whose middle column is a device column or not,
// and odd sizes.
TEST(CurvesLayerWhole, IsOnePaintOfTheWholeButForAFewLevelsAtTheSeam) {
    const CurveSet curves(kLines);
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 1.1})
        for (const QSizeF size : {QSizeF(400, 300), QSizeF(401, 301)}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", width " << size.width());
            const GraphScene scene =
                BuildScene(curves, GraphViewState{},
                           {static_cast<int>(size.width()), static_cast<int>(size.height())}, ratio,
                           HiddenCurves::InLegend, {}, nullptr, KeepColumns::No);
            const QImage one = OnePaintOfTheWhole(size, ratio, scene);
            const QImage layer = DrawCurvesLayer(size, ratio, scene, nullptr).image;
            ASSERT_EQ(layer.size(), one.size());
            const Difference difference = Compare(layer, one);
            EXPECT_LE(difference.largest, kSeamLevels);
            EXPECT_LE(difference.pixels, layer.height() / 4);
        }
}

// The caller's work given to run meanwhile runs once, on the caller's
// thread, whether the layer is painted whole or moved by a pan, and the
// moved layer is the same as without it.
TEST_P(CurvesLayerPan, TheCallersWorkRunsOnceOnItsThreadAsTheLayerMoves) {
    const Frame first = First();
    int runs = 0;
    std::thread::id where;
    const auto work = [&] {
        ++runs;
        where = std::this_thread::get_id();
    };
    const CurvesLayer whole = DrawCurvesLayer(kSize, GetParam(), first.scene, nullptr, work);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(whole.image, first.layer.image);
    const Frame plain = PanFrom(first, 4, 0);
    const CurvesLayer moved = DrawCurvesLayer(kSize, GetParam(), plain.scene, &first.layer, work);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_NE(moved.painted, QRegion(QRect(QPoint(0, 0), kSize.toSize())));  // moved, not whole
    EXPECT_EQ(moved.image, plain.layer.image);
}
