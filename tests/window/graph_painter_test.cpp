// The graph painter, checked by the pixels it paints: curves broken at
// poles, far values clipped, corners kept, tick labels apart at every
// width, legend entries where the legend says, hidden curves out of an
// export.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "FormatResult.h"
#include "GraphExport.h"
#include "GraphPainter.h"

namespace {
struct Painted {
    GraphScene scene;
    QImage image;
};

Painted Paint(const std::vector<std::string>& lines, const GraphRange& range,
              QSize size = {400, 300}, const FigureStyle& style = {}) {
    GraphViewState state;
    state.range = range;
    state.style = style;
    Painted painted{
        BuildScene(CurveSet(lines), state, {size.width(), size.height()}, 1, HiddenCurves::LeftOut),
        QImage(size, QImage::Format_RGB32)};
    QPainter painter(&painted.image);
    PaintGraph(painter, QSizeF(size), painted.scene);
    return painted;
}

// Near the colour: the core of a stroke, not its antialiased edge.
bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           60;
}

// How many pixels of the rectangle are near the colour.
int Count(const QImage& image, QRect area, QColor colour) {
    int count = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += Near(image.pixelColor(x, y), colour);
    return count;
}

const QColor kFirst = CurveColour(0, false);
}  // namespace

// The column of each of tan's poles holds no stroke in the rows between
// y = -5 and 5, while the curve crosses those rows between the poles.
TEST(GraphPainter, NoStrokeAcrossAPole) {
    const GraphRange range{-5, 5, -10, 10};
    const Painted p = Paint({"tan(x)"}, range);
    const GraphMapping mapping(range, 400, 300);
    const int top = static_cast<int>(mapping.ToPixelY(5)),
              bottom = static_cast<int>(mapping.ToPixelY(-5));
    for (const long double pole : {-std::acos(0.0L), std::acos(0.0L)}) {
        const int column = static_cast<int>(std::lround(mapping.ToPixelX(pole)));
        EXPECT_EQ(Count(p.image, QRect(column - 1, top, 3, bottom - top), kFirst), 0)
            << "a stroke across the pole at " << static_cast<double>(pole);
    }
    const int zero = static_cast<int>(mapping.ToPixelX(0));
    EXPECT_GT(Count(p.image, QRect(zero - 4, top, 9, bottom - top), kFirst), 4)
        << "the curve itself";
}

// A piece whose next point lies 10^300 pixels above the drawing (as a
// sampler out of refinements leaves it) is drawn from its first point up
// through the top edge, and nowhere below that point.
TEST(GraphPainter, FarValuesAreClippedAtTheEdgeBand) {
    const GraphRange range{-5, 5, -10, 10};
    GraphScene scene;
    scene.range = range;
    SampledCurve far;
    far.pieces = {{{-1, 0}, {1, 1e300L}}, {{2, 5}, {3, -1e4000L}}};
    scene.curves = {far};
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintGraph(painter, QSizeF(400, 300), scene);
    painter.end();
    const GraphMapping mapping(range, 400, 300);
    const int start = static_cast<int>(mapping.ToPixelY(0));
    EXPECT_GT(Count(image, QRect(0, 0, 200, 3), kFirst), 0) << "up through the top";
    EXPECT_GT(Count(image, QRect(0, start - 3, 200, 4), kFirst), 0) << "from the first point";
    EXPECT_EQ(Count(image, QRect(0, start + 3, 200, 300), kFirst), 0) << "nothing below it";
    EXPECT_GT(Count(image, QRect(200, 297, 200, 3), kFirst), 0) << "down through the bottom";
}

// A steep V keeps its tip: simplifying the path must not cut the corner.
TEST(GraphPainter, TheSimplificationKeepsACorner) {
    const GraphRange range{-5, 5, -10, 10};
    const Painted p = Paint({"abs(x-1)*40+3"}, range);
    const GraphMapping mapping(range, 400, 300);
    const QPoint tip(static_cast<int>(std::lround(mapping.ToPixelX(1))),
                     static_cast<int>(std::lround(mapping.ToPixelY(3))));
    EXPECT_GT(Count(p.image, QRect(tip - QPoint(1, 1), QSize(3, 3)), kFirst), 0)
        << "the tip is drawn";
    EXPECT_EQ(Count(p.image, QRect(tip.x() - 1, tip.y() + 4, 3, 20), kFirst), 0)
        << "nothing below it";
}

// At every width the tick labels stand apart: no two boxes meet, each
// holds ink, and the gap between neighbours on the x axis holds none.
TEST(GraphPainter, TickLabelsNeverOverlap) {
    const QColor ink(Qt::black);
    for (const int width : {200, 327, 480, 800, 1280, 1920, 3000}) {
        for (const GraphRange& range : {kFirstGraphRange, GraphRange{-1e6L, 3e6L, -0.001L, 0.002L},
                                        GraphRange{12345.678L, 12345.679L, 1e9L, 2e9L}}) {
            SCOPED_TRACE(width);
            const QSize size(width, 300);
            const Painted p = Paint({}, range, size);
            const std::vector<TickLabel> labels = TickLabels(QSizeF(size), p.scene);
            ASSERT_GE(labels.size(), 2U);
            for (std::size_t i = 0; i < labels.size(); ++i) {
                EXPECT_GT(Count(p.image, labels[i].box.toAlignedRect(), ink), 0)
                    << labels[i].text.toStdString();
                for (std::size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(labels[i].box.intersects(labels[j].box))
                        << labels[i].text.toStdString() << " meets "
                        << labels[j].text.toStdString();
            }
            for (std::size_t i = 1; i < labels.size(); ++i) {
                const QRectF& a = labels[i - 1].box;
                const QRectF& b = labels[i].box;
                if (a.top() != b.top() || b.left() - a.right() < 3)
                    continue;  // not neighbours on the x axis
                const QRect gap(
                    static_cast<int>(std::ceil(a.right())) + 1, static_cast<int>(a.top()),
                    static_cast<int>(b.left() - a.right()) - 2, static_cast<int>(a.height()));
                EXPECT_EQ(Count(p.image, gap, ink), 0)
                    << "between " << labels[i - 1].text.toStdString();
            }
        }
    }
}

// Each legend entry's swatch is a stroke of its curve's colour, inside the
// entry's box.
TEST(GraphPainter, LegendEntriesAreWhereTheLegendSays) {
    const Painted p = Paint({"sin(x)", "x^2", "1/x"}, kFirstGraphRange, {600, 400});
    const std::vector<QRectF> entries = LegendEntries(QSizeF(600, 400), p.scene);
    ASSERT_EQ(entries.size(), 3U);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QRect swatch(static_cast<int>(entries[i].left()) + 8,
                           static_cast<int>(entries[i].center().y()) - 1, 14, 3);
        EXPECT_GT(Count(p.image, swatch, CurveColour(i, false)), 10) << "entry " << i;
        for (std::size_t j = 0; j < entries.size(); ++j)
            if (j != i) {
                EXPECT_EQ(Count(p.image, swatch, CurveColour(j, false)), 0) << "entry " << i;
            }
    }
}

// A curve hidden in the view is not in the export: neither its stroke nor
// its legend entry. The curve after it keeps its own colour.
TEST(GraphPainter, AHiddenCurvesColourIsAbsentFromAnExport) {
    GraphFigure figure{CurveSet({"sin(x)", "x^3/5+x^2-x", "abs(x)"}), {}, {500, 400}, 1};
    const auto encoded = [&] {
        QByteArray bytes;
        QString error;
        EXPECT_TRUE(EncodeGraph(figure, QStringLiteral("png"), bytes, error))
            << error.toStdString();
        return QImage::fromData(bytes);
    };
    const QColor cubic = CurveColour(1, false);
    EXPECT_GT(Count(encoded(), QRect(0, 0, 500, 400), cubic), 50);
    figure.state.ToggleHidden(figure.curves.Curves()[1].id);
    const QImage hidden = encoded();
    EXPECT_EQ(Count(hidden, QRect(0, 0, 500, 400), cubic), 0);
    EXPECT_GT(Count(hidden, QRect(0, 0, 500, 400), CurveColour(2, false)), 50)
        << "abs(x) is still drawn";
}

// Any curve text makes a well-formed SVG: the characters XML forbids (a
// NUL, C0 controls, U+FFFE, U+FFFF, a lone surrogate's bytes) show as
// U+FFFD.
TEST(GraphPainter, AnyTextMakesAWellFormedSvg) {
    const std::vector<std::string> hostile = {
        std::string("x\0+1", 4), "\x01x",          "x\x1b[31m",   "x+\xEF\xBF\xBE",
        "x+\xEF\xBF\xBF",        "x+\xED\xA0\x80", "<x>&amp;\"'", "x\t+\r1"};
    GraphFigure figure{CurveSet(hostile), {}, {400, 300}, 1};
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(EncodeGraph(figure, QStringLiteral("svg"), bytes, error)) << error.toStdString();
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QChar(QChar::ReplacementCharacter)));
}

// A curve that turns or breaks faster than the pixels show is written as
// what each column shows: no path of the file holds more than 4 of the
// curve's points in one pixel column. Where a curve leaves the drawing,
// its path also holds the points where it crosses the clip's margin (8
// pixels above or below), which are not counted.
TEST(GraphPainter, CrowdedCurvesHoldAtMostFourPointsPerColumnInAnSvg) {
    const int height = 300;
    GraphFigure figure{
        CurveSet({"tan(x*1000+1)", "sin(x*1000)", "1/sin(x*500)", "x"}), {}, {400, height}, 1};
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(EncodeGraph(figure, QStringLiteral("svg"), bytes, error)) << error.toStdString();
    QXmlStreamReader reader(bytes);
    int crowded = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"path")
            continue;
        std::map<int, int> perColumn;
        const QString d = reader.attributes().value(QStringLiteral("d")).toString();
        for (const QString& step :
             d.split(QRegularExpression(QStringLiteral("[ML]")), Qt::SkipEmptyParts)) {
            const double x = step.section(QLatin1Char(','), 0, 0).toDouble();
            const double y = step.section(QLatin1Char(','), 1, 1).toDouble();
            if (y != -8 && y != height + 8) ++perColumn[static_cast<int>(std::floor(x))];
        }
        int most = 0;
        for (const auto& [column, count] : perColumn) most = std::max(most, count);
        EXPECT_LE(most, 4) << d.left(200).toStdString();
        crowded += perColumn.size() > 100 ? 1 : 0;
    }
    EXPECT_FALSE(reader.hasError());
    EXPECT_EQ(crowded, 3) << "the three crowded curves, drawn across the figure";
}

// On an image each solid curve is drawn segment by segment (far faster for
// the raster engine than one long path); it must look as the path does:
// the same drawing replayed through a QPicture, which keeps paths, differs
// by a mean under 1/255 a channel, and nowhere by a whole stroke.
TEST(GraphPainter, SegmentsLookAsThePathDoes) {
    const std::vector<std::string> lines = {"sin(x)", "x^3/5+x^2-x", "logn(2,0;x)", "abs(x)",
                                            "tan(x)"};
    const Painted direct = Paint(lines, kFirstGraphRange, {800, 600});
    QPicture picture;
    {
        QPainter recorder(&picture);
        PaintGraph(recorder, QSizeF(800, 600), direct.scene);
    }
    QImage replayed(800, 600, QImage::Format_RGB32);
    {
        QPainter painter(&replayed);
        picture.play(&painter);
    }
    // Text goes through the picture at its own resolution: the labels and
    // the legend are left out.
    std::vector<QRectF> text = LegendEntries(QSizeF(800, 600), direct.scene);
    for (const TickLabel& label : TickLabels(QSizeF(800, 600), direct.scene))
        text.push_back(label.box.adjusted(-2, -2, 2, 2));
    const QRectF legend =
        text.front().united(text[direct.scene.curves.size() - 1]).adjusted(-4, -8, 4, 8);
    double total = 0;
    int stroked = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const QPointF at(x + 0.5, y + 0.5);
            if (legend.contains(at) || std::any_of(text.begin(), text.end(),
                                                   [&](const QRectF& r) { return r.contains(at); }))
                continue;
            const QColor a = direct.image.pixelColor(x, y), b = replayed.pixelColor(x, y);
            const int difference = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                   std::abs(a.blue() - b.blue());
            total += difference;
            stroked += difference > 300;  // a stroke here and none there
        }
    EXPECT_LT(total / (800.0 * 600 * 3), 1.0);
    EXPECT_LT(stroked, 20);
    EXPECT_GT(Count(direct.image, QRect(0, 0, 800, 600), kFirst), 500) << "sin(x) drawn";
}

// A curve drawn along the row of the x axis's labels goes under them: none
// of its colour inside any label's box, while it is drawn beside them.
TEST(GraphPainter, TickLabelsSitOnAHaloOverTheCurves) {
    const QSize size(800, 600);
    const std::vector<TickLabel> labels =
        TickLabels(QSizeF(size), Paint({}, kFirstGraphRange, size).scene);
    ASSERT_FALSE(labels.empty());
    const TickLabel& label = labels.front();
    const GraphMapping mapping(kFirstGraphRange, size.width(), size.height());
    const std::string row = ExactText(mapping.FromPixelY(label.box.center().y()));
    std::string line = row;
    std::replace(line.begin(), line.end(), '.', ',');
    const Painted painted = Paint({line}, kFirstGraphRange, size);
    int inside = 0;
    for (const TickLabel& l : labels)
        if (l.box.top() < label.box.center().y() && l.box.bottom() > label.box.center().y())
            inside += Count(painted.image, l.box.toAlignedRect(), kFirst);
    EXPECT_EQ(inside, 0);
    EXPECT_GT(Count(painted.image, QRect(0, 0, 800, 600), kFirst), 300);
}

// The legend goes on its own to the one corner the curves leave free, each
// corner in turn; or where it is told; or nowhere.
TEST(GraphPainter, TheLegendGoesToTheFreeCorner) {
    const QSize size(800, 600);
    const std::map<LegendPlace, std::string> only = {{LegendPlace::NorthEast, "14+0*sqrt(x)"},
                                                     {LegendPlace::NorthWest, "14+0*sqrt(-x)"},
                                                     {LegendPlace::SouthEast, "-11+0*sqrt(x)"},
                                                     {LegendPlace::SouthWest, "-11+0*sqrt(-x)"}};
    const auto cornerOf = [&](const QRectF& entry) {
        const bool west = entry.center().x() < size.width() / 2.0;
        const bool south = entry.center().y() > size.height() / 2.0;
        return south ? (west ? LegendPlace::SouthWest : LegendPlace::SouthEast)
                     : (west ? LegendPlace::NorthWest : LegendPlace::NorthEast);
    };
    for (const auto& [free, unused] : only) {
        std::vector<std::string> lines;
        for (const auto& [corner, line] : only)
            if (corner != free) lines.push_back(line);
        const Painted painted = Paint(lines, kFirstGraphRange, size);
        const std::vector<QRectF> entries = LegendEntries(QSizeF(size), painted.scene);
        ASSERT_EQ(entries.size(), 3U);
        EXPECT_EQ(cornerOf(entries.front()), free) << static_cast<int>(free);
        for (const TickLabel& label : TickLabels(QSizeF(size), painted.scene))
            EXPECT_FALSE(entries.front().united(entries.back()).intersects(label.box));
    }
    Painted told = Paint({"14+0*sqrt(x)"}, kFirstGraphRange, size);
    told.scene.style.legend = LegendPlace::NorthEast;
    EXPECT_EQ(cornerOf(LegendEntries(QSizeF(size), told.scene).front()), LegendPlace::NorthEast);
    told.scene.style.legend = LegendPlace::Off;
    EXPECT_TRUE(LegendEntries(QSizeF(size), told.scene).empty());
}

// The trace's panel holds its rows one line apart, the block of them as far
// from the panel's top as from its bottom, at 1 and 2 device pixels per
// pixel: each row's text is laid out once and drawn where the panel says.
TEST(GraphPainter, TheTracesRowsSitInItsPanel) {
    const QSize size(600, 400);
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        GraphScene scene = Paint({"x", "2", "-3"}, kFirstGraphRange, size).scene;
        scene.traceX = 1;
        for (const SampledCurve& curve : scene.curves)
            scene.trace.push_back({curve.curve.id, curve.curve.id == scene.curves[0].curve.id
                                                       ? 1.0L
                                                       : static_cast<long double>(curve.line)});
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PaintGraphPointerMarks(painter, QSizeF(size), scene);
        }
        const GraphMapping mapping(scene.range, size.width(), size.height());
        const int column = static_cast<int>(mapping.ToPixelX(1));
        const QRect strip(column - 10, 0, 20, size.height());
        const QRect box = (PointerMarksRegion(QSizeF(size), scene) - QRegion(strip))
                              .boundingRect()
                              .adjusted(3, 3, -3, -3);
        ASSERT_GT(box.height(), 40);
        // Each curve's row: the first and last pixel rows of its colour in
        // the panel, in device pixels.
        std::vector<std::pair<int, int>> rows;
        for (std::size_t i = 0; i < scene.curves.size(); ++i) {
            const QColor colour = CurveColour(i, false);
            int top = image.height(), bottom = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = static_cast<int>(box.left() * ratio);
                     x < static_cast<int>((box.right() + 1) * ratio); ++x)
                    if (Near(image.pixelColor(x, y), colour)) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            ASSERT_GE(bottom, 0) << "row " << i;
            rows.emplace_back(top, bottom);
        }
        const auto centre = [&](std::size_t i) { return (rows[i].first + rows[i].second) / 2.0; };
        const double line = centre(1) - centre(0);
        EXPECT_NEAR(centre(2) - centre(1), line, 1.5 * ratio);
        EXPECT_GE(rows[0].first, box.top() * ratio) << "inside the panel";
        EXPECT_LE(rows[2].second, (box.bottom() + 1) * ratio) << "inside the panel";
        // The x row is above the curves' rows: the block starts one line up.
        const double above = centre(0) - line - box.top() * ratio;
        const double below = (box.bottom() + 1) * ratio - centre(2);
        EXPECT_NEAR(above, below, 3 * ratio);
    }
}

// The axes' layout is kept from one paint to the next on a thread while
// its range, size, style and font stay: each style in turn, on one range,
// paints what it paints on a thread that painted nothing before.
TEST(GraphPainter, EachPaintLaysTheAxesOutForItsOwnStyle) {
    GraphViewState state;
    state.range = {-7, 9, -3, 4};
    const auto paint = [&](const FigureStyle& style) {
        state.style = style;
        const GraphScene scene =
            BuildScene(CurveSet({"sin(x)"}), state, {400, 300}, 1, HiddenCurves::LeftOut);
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        PaintGraph(painter, QSizeF(400, 300), scene);
        return image;
    };
    FigureStyle pointed, pi, named;
    pointed.decimalPoint = true;
    pi.piTicks = true;
    named.title = "Sine";
    named.xLabel = "time";
    for (const FigureStyle& style : {FigureStyle{}, pointed, pi, named, FigureStyle{}}) {
        QImage afresh;
        std::thread([&] { afresh = paint(style); }).join();
        EXPECT_EQ(paint(style), afresh) << style.title << style.decimalPoint << style.piTicks;
    }
}

// With π's ticks asked for, the x axis is labelled at every width, from
// 1e-10 to 1e300, at 0 and far from it: by multiples of π while 15 digits
// write them apart, else by decimals; never one label twice, nor none.
TEST(GraphPainter, PisTicksKeepTheAxisLabelled) {
    FigureStyle pi;
    pi.piTicks = true;
    const QSize size(800, 300);
    for (const long double start : {0.0L, 1.0L, -3e16L, 1e30L})
        for (long double width = 1e-10L; width <= 1e300L; width *= 1e5L) {
            const GraphRange range{start, start + width, 1e9L, 2e9L};
            if (!DrawableRange(range)) continue;
            SCOPED_TRACE(FormatResult(start) + " + " + FormatResult(width));
            const Painted p = Paint({}, range, size, pi);
            // The x axis runs along the bottom: its labels are the lowest.
            const std::vector<TickLabel> labels = TickLabels(QSizeF(size), p.scene);
            double lowest = 0;
            for (const TickLabel& label : labels) lowest = std::max(lowest, label.box.top());
            std::vector<QString> x;
            for (const TickLabel& label : labels)
                if (label.box.top() > lowest - 1) x.push_back(label.text);
            ASSERT_GE(x.size(), 2U);
            std::sort(x.begin(), x.end());
            EXPECT_EQ(std::adjacent_find(x.begin(), x.end()), x.end()) << x.front().toStdString();
        }
}
