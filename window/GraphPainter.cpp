#include "GraphPainter.h"

#include <QCoreApplication>
#include <QHash>
#include <QPaintEngine>
#include <QPainterPath>
#include <QStaticText>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "CurveKinds.h"
#include "FormatResult.h"
#include "PanRedraw.h"
#include "TextMetrics.h"

namespace {
constexpr double kLegendMargin = 8;
constexpr double kLegendPadding = 6;
constexpr double kSwatch = 18;
constexpr double kLabelGap = 4;
constexpr double kLogLabelSpacing = 48;  // between a log axis's (or π's) labelled ticks
constexpr double kHaloMargin = 2;        // beyond a tick label's text, each side
constexpr int kHaloAlpha = 220;          // the grid lines still show faintly under it

struct Colours {
    QColor background, grid, axes, text, legendBackground;
};

Colours ColoursFor(bool dark) {
    if (dark)
        return {QColor(0x20, 0x22, 0x26), QColor(0x38, 0x3b, 0x42), QColor(0xb0, 0xb4, 0xbc),
                QColor(0xe6, 0xe6, 0xe6), QColor(0x2a, 0x2d, 0x33, 0xe8)};
    return {Qt::white, QColor(0xe6, 0xe6, 0xe6), QColor(0x40, 0x40, 0x40), Qt::black,
            QColor(255, 255, 255, 0xe8)};
}

QFont GraphFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    return font;
}

QString Label(long double value, bool decimalPoint = false) {
    QString text = QString::fromStdString(FormatResult(value));
    if (decimalPoint) text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

// A curve's text as it is drawn: the characters XML cannot hold (C0
// controls but tab and line breaks, U+FFFE, U+FFFF, a lone surrogate)
// become U+FFFD, so that an SVG or PDF of any text is well-formed, and the
// stand-in shows where they were.
QString DrawnText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t c = shown[i].unicode();
        const bool control = c < 0x20 && c != '\t' && c != '\n' && c != '\r';
        const bool paired = QChar::isHighSurrogate(c) && i + 1 < shown.size() &&
                            QChar::isLowSurrogate(shown[i + 1].unicode());
        if (paired) {
            ++i;
            continue;
        }
        if (control || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

// The widest step whose labels fit between their ticks.
long double XStep(const GraphMapping& mapping, const TextMetrics& metrics) {
    const GraphRange& r = mapping.Range();
    long double step = TickStep(r.xMax - r.xMin, mapping.Width(), 40);
    for (int tries = 0; tries < 8; ++tries) {
        double widest = 0;
        for (const long double tick : TickValues(r.xMin, r.xMax, step))
            widest = std::max(widest, metrics.horizontalAdvance(Label(tick)));
        if (widest + 3 * kLabelGap <=
            static_cast<double>(step * mapping.Width() / (r.xMax - r.xMin)))
            break;
        step = NextTickStep(step);
    }
    return step;
}

long double YStep(const GraphMapping& mapping, const TextMetrics& metrics) {
    const GraphRange& r = mapping.Range();
    return TickStep(r.yMax - r.yMin, mapping.Height(), 2.2 * metrics.height());
}

// Where the axes and their ticks go on the drawing.
struct AxesLayout {
    std::vector<long double> xTicks, yTicks;
    std::vector<long double> xMinor, yMinor;  // a log axis's 2 to 9, unlabelled
    double axisRow = 0, axisColumn = 0;
    std::vector<TickLabel> labels;
};

// Whether two labels' boxes come closer than the gap kept between labels.
bool Crowded(const TickLabel& a, const TickLabel& b) {
    return a.box.adjusted(-kLabelGap / 2, 0, kLabelGap / 2, 0)
        .intersects(b.box.adjusted(-kLabelGap / 2, 0, kLabelGap / 2, 0));
}

// The x labels, left to right, without any that would crowd a neighbour:
// a label pushed inwards by an edge gives way; else the later one does.
std::vector<TickLabel> Spaced(const std::vector<TickLabel>& labels,
                              const std::vector<bool>& pushed) {
    std::vector<TickLabel> kept;
    std::vector<bool> keptPushed;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!kept.empty() && Crowded(kept.back(), labels[i])) {
            if (!keptPushed.back() || pushed[i]) continue;
            kept.pop_back();
            keptPushed.pop_back();
        }
        kept.push_back(labels[i]);
        keptPushed.push_back(pushed[i]);
    }
    return kept;
}

// The axes go through the origin when it is in view, else along the bottom
// and left edges; zero's label sits at the crossing. A label the edge would
// cut is pushed inwards (x) or left out (y), and no two labels meet.
AxesLayout LayOutAxesAfresh(const GraphMapping& mapping, const TextMetrics& metrics,
                            const FigureStyle& style) {
    const GraphRange& r = mapping.Range();
    AxesLayout layout;
    const auto marked = [&](const std::string& written) {
        QString shown = QString::fromStdString(written);
        if (style.decimalPoint) shown.replace(QLatin1Char(','), QLatin1Char('.'));
        return shown;
    };
    std::function<QString(long double)> xText = [&](long double x) {
        return Label(x, style.decimalPoint);
    };
    std::function<QString(long double)> yText = xText;
    if (r.logX) {
        LogTicks ticks = LogTickValues(r.xMin, r.xMax, mapping.Width(), kLogLabelSpacing);
        layout.xTicks = std::move(ticks.labelled);
        layout.xMinor = std::move(ticks.minor);
        xText = [&](long double x) { return marked(LogTickLabel(x)); };
    } else if (style.piTicks &&
               !(layout.xTicks = PiTickValues(r.xMin, r.xMax, mapping.Width(), kLogLabelSpacing))
                    .empty()) {
        xText = [](long double x) { return QString::fromStdString(PiTickLabel(x)); };
    } else {
        layout.xTicks = TickValues(r.xMin, r.xMax, XStep(mapping, metrics));
    }
    if (r.logY) {
        LogTicks ticks = LogTickValues(r.yMin, r.yMax, mapping.Height(), 2.2 * metrics.height());
        layout.yTicks = std::move(ticks.labelled);
        layout.yMinor = std::move(ticks.minor);
        yText = [&](long double y) { return marked(LogTickLabel(y)); };
    } else {
        layout.yTicks = TickValues(r.yMin, r.yMax, YStep(mapping, metrics));
    }
    const double w = mapping.Width(), h = mapping.Height();
    layout.axisRow = std::clamp(mapping.ToPixelY(0), 0.0, h - 1);
    layout.axisColumn = std::clamp(mapping.ToPixelX(0), 0.0, w - 1);
    const double below = layout.axisRow + kLabelGap + metrics.ascent() > h - kLabelGap
                             ? layout.axisRow - kLabelGap - metrics.descent()
                             : layout.axisRow + kLabelGap + metrics.ascent();
    const auto label = [&](const QString& text, double width, QPointF baseline) {
        const QRectF box(baseline.x(), baseline.y() - metrics.ascent(), width,
                         metrics.ascent() + metrics.descent());
        return TickLabel{text, baseline, box};
    };
    std::vector<TickLabel> xLabels;
    std::vector<bool> pushed;
    for (const long double x : layout.xTicks) {
        if (x == 0 && r.yMin <= 0 && r.yMax >= 0 && r.xMin <= 0 && r.xMax >= 0) continue;
        const QString shown = xText(x);
        const double width = metrics.horizontalAdvance(shown);
        const double centred = mapping.ToPixelX(x) - width / 2;
        const double left = std::clamp(centred, 0.0, w - width);
        xLabels.push_back(label(shown, width, QPointF(left, below)));
        pushed.push_back(left != centred);
    }
    layout.labels = Spaced(xLabels, pushed);
    const std::size_t xCount = layout.labels.size();
    const auto add = [&](const QString& text, double width, QPointF baseline) {
        const TickLabel candidate = label(text, width, baseline);
        for (std::size_t i = 0; i < xCount; ++i)
            if (Crowded(layout.labels[i], candidate)) return;
        layout.labels.push_back(candidate);
    };
    for (const long double y : layout.yTicks) {
        const double row = mapping.ToPixelY(y);
        if (y == 0 || row - metrics.ascent() / 2 < 0 || row + metrics.ascent() / 2 > h) continue;
        const QString shown = yText(y);
        const double width = metrics.horizontalAdvance(shown);
        const double left = layout.axisColumn + kLabelGap + width > w
                                ? layout.axisColumn - kLabelGap - width
                                : layout.axisColumn + kLabelGap;
        add(shown, width, QPointF(left, row + metrics.ascent() / 2 - 1));
    }
    return layout;
}

// Whether two values are the same to the bit (a -0 bound is not 0's).
bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;  // the 80-bit value, not the padding
}

bool SameRange(const GraphRange& a, const GraphRange& b) {
    return SameBits(a.xMin, b.xMin) && SameBits(a.xMax, b.xMax) && SameBits(a.yMin, b.yMin) &&
           SameBits(a.yMax, b.yMax) && a.logX == b.logX && a.logY == b.logY;
}

// LayOutAxes, made again only when what it is made from changed: a frame
// lays its axes out several times (to place the legend, to draw the layer,
// once in each band of it), on one range, and its labels' texts are costly.
// The last layout is kept per thread.
AxesLayout LayOutAxes(const GraphMapping& mapping, const TextMetrics& metrics,
                      const FigureStyle& style) {
    struct Made {
        GraphRange range;
        double width = 0, height = 0;
        FigureStyle style;
        const void* font = nullptr;
        AxesLayout layout;
    };
    thread_local std::optional<Made> last;
    if (!last || !SameRange(last->range, mapping.Range()) || last->width != mapping.Width() ||
        last->height != mapping.Height() || !(last->style == style) ||
        last->font != metrics.FontId())
        last = Made{mapping.Range(), mapping.Width(),  mapping.Height(),
                    style,           metrics.FontId(), LayOutAxesAfresh(mapping, metrics, style)};
    return last->layout;
}

// A report's title, centred at the top; the x axis's name at its right
// end, above it; the y axis's at its top, beside it.
std::vector<TickLabel> FigureTexts(const GraphMapping& mapping, const TextMetrics& metrics,
                                   const FigureStyle& style, const AxesLayout& layout) {
    std::vector<TickLabel> texts;
    const double w = mapping.Width();
    const auto add = [&](const std::string& text, double left, double baseline) {
        const QString shown = DrawnText(text);
        const double width = metrics.horizontalAdvance(shown);
        left = std::clamp(left, 0.0, std::max(0.0, w - width));
        texts.push_back({shown, QPointF(left, baseline),
                         QRectF(left, baseline - metrics.ascent(), width,
                                metrics.ascent() + metrics.descent())});
    };
    const double top = kLabelGap + metrics.ascent();
    if (!style.title.empty())
        add(style.title, (w - metrics.horizontalAdvance(DrawnText(style.title))) / 2, top);
    if (!style.xLabel.empty()) {
        const double above = layout.axisRow - kLabelGap - metrics.descent();
        add(style.xLabel, w - kLabelGap - metrics.horizontalAdvance(DrawnText(style.xLabel)),
            above - metrics.ascent() < 0 ? layout.axisRow + kLabelGap + metrics.ascent() : above);
    }
    if (!style.yLabel.empty()) {
        const double line = style.title.empty() ? top : top + metrics.height();
        const double width = metrics.horizontalAdvance(DrawnText(style.yLabel));
        add(style.yLabel,
            layout.axisColumn + kLabelGap + width > w ? layout.axisColumn - kLabelGap - width
                                                      : layout.axisColumn + kLabelGap,
            line);
    }
    return texts;
}

// The tick labels and the figure's texts, drawn together: a tick label
// that a text would crowd gives way to it.
std::vector<TickLabel> AllLabels(const GraphMapping& mapping, const TextMetrics& metrics,
                                 const FigureStyle& style, const AxesLayout& layout) {
    const std::vector<TickLabel> texts = FigureTexts(mapping, metrics, style, layout);
    std::vector<TickLabel> labels;
    for (const TickLabel& label : layout.labels)
        if (std::none_of(texts.begin(), texts.end(),
                         [&](const TickLabel& text) { return Crowded(text, label); }))
            labels.push_back(label);
    labels.insert(labels.end(), texts.begin(), texts.end());
    return labels;
}

std::vector<TickLabel> AllLabels(const GraphMapping& mapping, const TextMetrics& metrics,
                                 const FigureStyle& style) {
    return AllLabels(mapping, metrics, style, LayOutAxes(mapping, metrics, style));
}

// The columns a partial paint covers: spans of x on the drawing.
class ColumnsShown {
public:
    explicit ColumnsShown(const QRegion& region) {
        for (const QRect& rect : region) spans_.emplace_back(rect.left(), rect.right() + 1);
    }
    // The spans reaching `by` further on both sides, joined where they
    // meet, left to right: no point lies in two.
    std::vector<std::pair<double, double>> Widened(double by) const {
        std::vector<std::pair<double, double>> spans = spans_;
        std::sort(spans.begin(), spans.end());
        std::vector<std::pair<double, double>> joined;
        for (const auto& [left, right] : spans) {
            if (!joined.empty() && left - by <= joined.back().second)
                joined.back().second = std::max(joined.back().second, right + by);
            else
                joined.emplace_back(left - by, right + by);
        }
        return joined;
    }
    // Whether [left, right] meets one of them.
    bool Reach(double left, double right) const {
        return std::any_of(spans_.begin(), spans_.end(), [&](const std::pair<double, double>& s) {
            return left <= s.second && right >= s.first;
        });
    }

private:
    std::vector<std::pair<double, double>> spans_;
};

// The grid and the axes; within `only`'s columns alone when it is given,
// where the lines cover the same pixels as whole ones.
void PaintGridAndAxes(QPainter& painter, const GraphMapping& mapping, const Colours& colours,
                      const AxesLayout& layout, const ColumnsShown* only) {
    const double w = mapping.Width(), h = mapping.Height();
    const std::vector<std::pair<double, double>> across =
        only ? only->Widened(2) : std::vector<std::pair<double, double>>{{0, w}};
    const auto vertical = [&](double x) {
        if (only == nullptr || only->Reach(x - 2, x + 2)) painter.drawLine(QLineF(x, 0, x, h));
    };
    const auto horizontal = [&](double y) {
        for (const auto& [left, right] : across)
            painter.drawLine(QLineF(std::max(left, 0.0), y, std::min(right, w), y));
    };
    QColor minor = colours.grid;
    minor.setAlpha(minor.alpha() / 2);
    painter.setPen(QPen(minor, 1));
    for (const long double x : layout.xMinor) vertical(mapping.ToPixelX(x));
    for (const long double y : layout.yMinor) horizontal(mapping.ToPixelY(y));
    painter.setPen(QPen(colours.grid, 1));
    for (const long double x : layout.xTicks) vertical(mapping.ToPixelX(x));
    for (const long double y : layout.yTicks) horizontal(mapping.ToPixelY(y));
    painter.setPen(QPen(colours.axes, 1));
    horizontal(layout.axisRow);
    vertical(layout.axisColumn);
}

// Over the curves, each on a halo of the background: no curve strikes
// through a number.
// Only those that reach `only`, when given: a label is shaped anew each
// time it is drawn, and a partial paint clips most of them away. A glyph's
// ink and its smoothing stay within a few pixels of its label's box.
void PaintTickLabels(QPainter& painter, const Colours& colours, std::vector<TickLabel> labels,
                     const QRegion* only) {
    if (only != nullptr)
        std::erase_if(labels, [&](const TickLabel& label) {
            const double reach = kHaloMargin + 4;
            return !only->intersects(label.box.adjusted(-reach, -4, reach, 4).toAlignedRect());
        });
    QColor halo = colours.background;
    halo.setAlpha(kHaloAlpha);
    for (const TickLabel& label : labels)
        painter.fillRect(label.box.adjusted(-kHaloMargin, 0, kHaloMargin, 0), halo);
    painter.setPen(colours.text);
    for (const TickLabel& label : labels) painter.drawText(label.baseline, label.text);
}

// The part of segment a–b within rows [top, bottom], or nothing.
bool ClipToRows(QPointF& a, QPointF& b, double top, double bottom) {
    if ((a.y() < top && b.y() < top) || (a.y() > bottom && b.y() > bottom)) return false;
    const QPointF from = a, to = b;
    const auto at = [&](double row) {
        const double t = (row - from.y()) / (to.y() - from.y());
        return QPointF(from.x() + t * (to.x() - from.x()), row);
    };
    if (from.y() < top)
        a = at(top);
    else if (from.y() > bottom)
        a = at(bottom);
    if (to.y() < top)
        b = at(top);
    else if (to.y() > bottom)
        b = at(bottom);
    return true;
}

// Where the grid's chunks begin on the drawing (PanRedraw.h), placed as
// the curves' points are.
class ChunkEdges {
public:
    ChunkEdges(const SampleGrid& grid, const GraphMapping& mapping) {
        const DrawingPixels pixels(mapping);
        for (const long double x : ChunkStarts(grid)) starts_.push_back(pixels.X(x));
    }
    // The chunk of a point at `column`: the count of chunks begun at or left of it.
    int Of(double column) const {
        return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), column) -
                                starts_.begin());
    }

private:
    std::vector<double> starts_;
};

// The parts of the pieces within `spans` of the drawing (a piece's points
// go left to right): a partial paint need not place every point. The
// spans must reach past what is painted by a chunk and a column, so that
// every chunk whose strokes reach it is whole.
std::vector<std::vector<GraphPoint>> PiecesWithin(
    const std::vector<std::vector<GraphPoint>>& pieces, const GraphMapping& mapping,
    const std::vector<std::pair<double, double>>& spans) {
    std::vector<std::vector<GraphPoint>> within;
    for (const auto& [left, right] : spans) {
        const long double from = mapping.FromPixelX(left), to = mapping.FromPixelX(right);
        for (const std::vector<GraphPoint>& piece : pieces) {
            const auto first = std::partition_point(
                piece.begin(), piece.end(), [&](const GraphPoint& p) { return p.x < from; });
            const auto last = std::partition_point(first, piece.end(),
                                                   [&](const GraphPoint& p) { return p.x <= to; });
            if (first != last) within.emplace_back(first, last);
        }
    }
    return within;
}

// A curve's visible runs, each the points kept of it, left to right.
using CurveRuns = std::vector<std::vector<QPointF>>;

// Keeps the points of a run that matter at `tolerance` pixels (Douglas and
// Peucker): a straight stretch becomes one segment, so the stroker, the
// drawing's largest cost, has far fewer joins to make.
void Simplify(const std::vector<QPointF>& run, std::size_t first, std::size_t last,
              double tolerance, std::vector<QPointF>& kept) {
    const QPointF a = run[first], b = run[last];
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    double farthest = 0;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const QPointF p = run[i] - a;
        const double distance = length > 0 ? std::fabs(p.x() * d.y() - p.y() * d.x()) / length
                                           : std::hypot(p.x(), p.y());
        if (distance > farthest) {
            farthest = distance;
            at = i;
        }
    }
    if (farthest <= tolerance) {
        kept.push_back(b);
        return;
    }
    Simplify(run, first, at, tolerance, kept);
    Simplify(run, at, last, tolerance, kept);
}

// A run's points that matter, simplified chunk by chunk (PanRedraw.h):
// a chunk's strokes then depend on its own points alone. The segment that
// joins two chunks is kept as it is.
std::vector<QPointF> KeptPoints(const std::vector<QPointF>& run, const ChunkEdges& chunks) {
    constexpr double kTolerance = 0.2;
    std::vector<QPointF> kept{run.front()};
    for (std::size_t first = 0; first < run.size();) {
        const int chunk = chunks.Of(run[first].x());
        std::size_t last = first;
        while (last + 1 < run.size() && chunks.Of(run[last + 1].x()) == chunk) ++last;
        if (first > 0) kept.push_back(run[first]);
        // More points than twice their columns turn in every column (a
        // band): there is nothing straight to take out, and halving the
        // zigzag costs more than drawing it.
        const double columns = std::fabs(run[last].x() - run[first].x()) + 1;
        if (static_cast<double>(last - first + 1) > 2 * columns)
            kept.insert(kept.end(), run.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                        run.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        else if (last > first)
            Simplify(run, first, last, kTolerance, kept);
        first = last + 1;
    }
    return kept;
}

void AddRun(CurveRuns& runs, const std::vector<QPointF>& run, const ChunkEdges& chunks) {
    if (run.empty()) return;
    runs.push_back(KeptPoints(run, chunks));
}

// Each piece as the parts of it that can be seen: a segment is cut where it
// leaves a band a little taller than the drawing, so that the stroker never
// works on what lies far off it (a steep curve's values may be 10^300
// pixels away). The band reaches beyond the clip by more than a pen's
// width, so what runs along its edges is never seen.
CurveRuns RunsOf(const std::vector<std::vector<GraphPoint>>& pieces, const GraphMapping& mapping,
                 const ChunkEdges& chunks) {
    const double margin = 8;
    const double top = -margin, bottom = mapping.Height() + margin;
    const DrawingPixels pixels(mapping);
    const auto pixel = [&](const GraphPoint& p) {
        return QPointF(pixels.X(p.x), pixels.ClampedRow(p.y));
    };
    CurveRuns runs;
    std::vector<QPointF> run;
    for (const auto& piece : pieces) {
        if (piece.size() == 1) {
            const QPointF p = pixel(piece[0]);
            if (p.y() >= top && p.y() <= bottom) AddRun(runs, {p}, chunks);
            continue;
        }
        bool left = false;  // the run left the band at its last point
        for (std::size_t i = 1; i < piece.size(); ++i) {
            const QPointF end = pixel(piece[i]);
            QPointF a = pixel(piece[i - 1]), b = end;
            if (!ClipToRows(a, b, top, bottom)) continue;
            // Back in through the edge it left by, within a few pixels: the
            // run goes on along that edge, which lies outside the drawing's
            // clip, so that a curve crossing the drawing in every column
            // (a band) stays one run. Farther on, a new run is cheaper.
            const bool backThroughSameEdge =
                left && run.back().y() == a.y() && std::fabs(a.x() - run.back().x()) <= 2;
            if (!backThroughSameEdge && (run.empty() || run.back() != a)) {
                AddRun(runs, run, chunks);
                run = {a};
            } else if (backThroughSameEdge && run.back() != a) {
                run.push_back(a);
            }
            run.push_back(b);
            left = b != end;
        }
        AddRun(runs, run, chunks);
        run.clear();
    }
    return runs;
}

// One path of the runs, for the vector formats and a dashed pen; a lone
// point is a dot.
QPainterPath PathOf(const CurveRuns& runs) {
    QPainterPath path;
    for (const std::vector<QPointF>& run : runs) {
        path.moveTo(run.front());
        if (run.size() == 1) path.lineTo(run.front() + QPointF(0.01, 0));
        for (std::size_t i = 1; i < run.size(); ++i) path.lineTo(run[i]);
    }
    return path;
}

// A curve's segments with the chunk each starts in, and whether that chunk
// is a band: a chunk whose segments turn back in most of its columns
// (ColumnBands.h), counted on the segments within it alone.
struct CurveStrokes {
    std::vector<QLineF> segments;
    std::vector<int> chunks;  // of each segment
    std::vector<bool> band;   // of each chunk, from the first
    int firstChunk = 0;
    bool Band(std::size_t segment) const {
        return band[static_cast<std::size_t>(chunks[segment] - firstChunk)];
    }
};

CurveStrokes StrokesOf(const CurveRuns& runs, const ChunkEdges& chunks) {
    CurveStrokes strokes;
    for (const std::vector<QPointF>& run : runs) {
        const auto add = [&](QPointF from, QPointF to) {
            strokes.segments.emplace_back(from, to);
            strokes.chunks.push_back(chunks.Of(from.x()));
        };
        if (run.size() == 1) add(run.front(), run.front() + QPointF(0.01, 0));  // a dot
        for (std::size_t i = 1; i < run.size(); ++i) add(run[i - 1], run[i]);
    }
    if (strokes.segments.empty()) return strokes;
    const auto [low, high] = std::minmax_element(strokes.chunks.begin(), strokes.chunks.end());
    strokes.firstChunk = *low;
    const std::size_t count = static_cast<std::size_t>(*high - *low + 1);
    std::vector<int> turns(count, 0);
    std::vector<double> left(count, INFINITY), right(count, -INFINITY);
    const auto within = [&](std::size_t i) {
        return chunks.Of(strokes.segments[i].x2()) == strokes.chunks[i];
    };
    for (std::size_t i = 0; i < strokes.segments.size(); ++i) {
        if (!within(i)) continue;
        const std::size_t c = static_cast<std::size_t>(strokes.chunks[i] - *low);
        const QLineF& s = strokes.segments[i];
        left[c] = std::min({left[c], s.x1(), s.x2()});
        right[c] = std::max({right[c], s.x1(), s.x2()});
        if (i == 0 || !within(i - 1) || strokes.chunks[i - 1] != strokes.chunks[i] ||
            strokes.segments[i - 1].p2() != s.p1())
            continue;
        const double before = strokes.segments[i - 1].dy(), after = s.dy();
        turns[c] += (before < 0 && after > 0) || (before > 0 && after < 0);
    }
    for (std::size_t c = 0; c < count; ++c)
        strokes.band.push_back(turns[c] > 0 && turns[c] > right[c] - left[c] + 1);
    return strokes;
}

// On an image or the screen a solid curve is drawn as its segments, each
// of which the raster engine strokes on its own: filling the outline of
// one long path costs far more, most of all for a curve that crowds every
// column, and looks the same. A band's strokes are drawn thin and
// unsmoothed, which shows the same band and costs a third of smoothed,
// 2-pixel strokes. Vector formats keep one path per curve, and a dashed
// pen needs the whole path for its pattern. Only the segments that reach
// `only`'s columns are drawn, when it is given.
void DrawCurve(QPainter& painter, const CurveRuns& runs, const ChunkEdges& chunks,
               const ColumnsShown* only) {
    const bool raster =
        painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster;
    if (!raster || painter.pen().style() != Qt::SolidLine) {
        painter.drawPath(PathOf(runs));
        return;
    }
    const CurveStrokes strokes = StrokesOf(runs, chunks);
    const double reach = painter.pen().widthF() / 2 + 2;
    const QPen smooth = painter.pen();
    QPen thin = smooth;
    thin.setWidthF(1);
    std::vector<QLineF> batch;
    bool batchBand = false;
    const auto flush = [&] {
        if (batch.empty()) return;
        painter.setPen(batchBand ? thin : smooth);
        painter.setRenderHint(QPainter::Antialiasing, !batchBand);
        painter.drawLines(batch.data(), static_cast<int>(batch.size()));
        batch.clear();
    };
    painter.save();
    for (std::size_t i = 0; i < strokes.segments.size(); ++i) {
        const QLineF& s = strokes.segments[i];
        if (only != nullptr &&
            !only->Reach(std::min(s.x1(), s.x2()) - reach, std::max(s.x1(), s.x2()) + reach))
            continue;
        if (strokes.Band(i) != batchBand) {
            flush();
            batchBand = strokes.Band(i);
        }
        batch.push_back(s);
    }
    flush();
    painter.restore();
}

// The trace: a dashed line at x, a dot where each visible curve crosses
// it, and the values in a panel beside the line, each in its curve's colour.
// Where the trace's parts go: the column, a dot where each visible curve
// crosses it, and the panel of values beside it.
struct TraceLayout {
    double column = 0;
    std::vector<std::pair<QPointF, QColor>> dots;
    std::vector<std::pair<QStaticText, QColor>> rows;
    QRectF box;
};

// The text laid out in the font once: a pointer move lays the trace out for
// the region it repaints, then again to paint it, with the same rows, and
// drawing a laid-out text shapes it no more. The texts of the last few
// moves are kept, per thread.
QStaticText LaidOutText(const QString& text, const QFont& font) {
    constexpr qsizetype kMostKept = 256;
    thread_local QFont keptFont;
    thread_local QHash<QString, QStaticText> kept;
    if (font != keptFont || kept.size() > kMostKept) {
        kept.clear();
        keptFont = font;
    }
    if (const auto found = kept.constFind(text); found != kept.constEnd()) return *found;
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
    laidOut.prepare(QTransform(), font);
    kept.insert(text, laidOut);
    return laidOut;
}

TraceLayout LayOutTrace(const GraphMapping& mapping, const GraphScene& scene,
                        const Colours& colours, const QFont& font) {
    const TextMetrics metrics(font);
    TraceLayout layout;
    const long double x = *scene.traceX;
    layout.column = mapping.ToPixelX(x);
    layout.rows.emplace_back(LaidOutText(QStringLiteral("x = %1").arg(Label(x)), font),
                             colours.text);
    for (const TraceValue& value : scene.trace) {
        const auto sampled =
            std::find_if(scene.curves.begin(), scene.curves.end(),
                         [&](const SampledCurve& c) { return c.curve.id == value.id; });
        if (sampled == scene.curves.end()) continue;
        const QColor colour = CurveColour(sampled->curve.colour, scene.dark);
        layout.rows.emplace_back(
            LaidOutText(
                QStringLiteral("%1 = %2").arg(DrawnText(CurveLabel(sampled->curve)).trimmed(),
                                              value.y ? Label(*value.y) : QStringLiteral("\u2014")),
                font),
            colour);
        if (!value.y) continue;
        const double row = mapping.ToPixelY(*value.y);
        if (row < 0 || row > mapping.Height()) continue;
        layout.dots.emplace_back(QPointF(layout.column, row), colour);
    }
    double widest = 0;
    for (const auto& [text, colour] : layout.rows) widest = std::max(widest, text.size().width());
    const QSizeF panel(
        widest + 2 * kLegendPadding,
        metrics.height() * static_cast<double>(layout.rows.size()) + 2 * kLegendPadding);
    const double left = layout.column + kLabelGap + panel.width() > mapping.Width()
                            ? layout.column - kLabelGap - panel.width()
                            : layout.column + kLabelGap;
    layout.box = QRectF(QPointF(left, mapping.Height() - kLegendMargin - panel.height()), panel);
    return layout;
}

constexpr double kTraceDot = 3.5;
constexpr double kSnapDot = 5;
constexpr double kPinDot = 3;

void PaintTrace(QPainter& painter, const GraphMapping& mapping, const GraphScene& scene,
                const Colours& colours) {
    const TextMetrics metrics(painter.font());
    const TraceLayout layout = LayOutTrace(mapping, scene, colours, painter.font());
    painter.setPen(QPen(colours.axes, 1, Qt::DashLine));
    painter.drawLine(QLineF(layout.column, 0, layout.column, mapping.Height()));
    for (const auto& [at, colour] : layout.dots) {
        painter.setPen(QPen(colour, 1.5));
        painter.setBrush(colours.background);
        painter.drawEllipse(at, kTraceDot, kTraceDot);
    }
    painter.setPen(QPen(colours.grid, 1));
    painter.setBrush(colours.legendBackground);
    painter.drawRect(layout.box);
    double top = layout.box.top() + kLegendPadding;
    for (const auto& [text, colour] : layout.rows) {
        painter.setPen(colour);
        painter.drawStaticText(QPointF(layout.box.left() + kLegendPadding, top), text);
        top += metrics.height();
    }
}

// A curve's pen: 2 units wide, dashed for a derivative.
QPen CurvePen(const Curve& curve, bool dark, const FigureStyle& style) {
    QPen pen(CurveColour(curve.colour, dark), style.lineWidth > 0 ? style.lineWidth : 2);
    pen.setJoinStyle(Qt::BevelJoin);
    pen.setCapStyle(Qt::FlatCap);
    if (TraitsOf(curve.relation.kind).stroke == CurveStroke::Dashed) pen.setStyle(Qt::DashLine);
    return pen;
}

// The area between the curve and the x axis, in the curve's colour, light.
void PaintShade(QPainter& painter, const GraphMapping& mapping,
                const GraphScene::ShadedArea& shaded, bool dark) {
    QColor colour = CurveColour(shaded.colour, dark);
    colour.setAlpha(60);
    const double axis = mapping.ClampedRow(0);
    for (const std::vector<GraphPoint>& piece : shaded.pieces) {
        QPolygonF outline;
        outline << QPointF(mapping.ToPixelX(piece.front().x), axis);
        for (const GraphPoint& p : piece)
            outline << QPointF(mapping.ToPixelX(p.x), mapping.ClampedRow(p.y));
        outline << QPointF(mapping.ToPixelX(piece.back().x), axis);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPolygon(outline);
    }
}

// The panel at the bottom left that gives the shaded area's value.
QRectF AreaPanelBox(const GraphMapping& mapping, const QString& text, const TextMetrics& metrics) {
    const QSizeF panel(metrics.horizontalAdvance(text) + 2 * kLegendPadding,
                       metrics.height() + 2 * kLegendPadding);
    return {QPointF(kLegendMargin, mapping.Height() - kLegendMargin - panel.height()), panel};
}

void PaintAreaPanel(QPainter& painter, const GraphMapping& mapping,
                    const GraphScene::ShadedArea& shaded, const Colours& colours) {
    const TextMetrics metrics(painter.font());
    const QString text = AreaText(shaded);
    const QRectF box = AreaPanelBox(mapping, text, metrics);
    painter.setPen(QPen(colours.grid, 1));
    painter.setBrush(colours.legendBackground);
    painter.drawRect(box);
    painter.setPen(colours.text);
    painter.drawText(
        QPointF(box.left() + kLegendPadding, box.top() + kLegendPadding + metrics.ascent()), text);
}

// Small hollow dots on the points of the curve the pointer is near, and a
// filled one on the point the trace snapped to.
void PaintPoints(QPainter& painter, const GraphMapping& mapping, const GraphScene& scene,
                 const Colours& colours) {
    const auto colourOf = [&](CurveId id) {
        for (const SampledCurve& c : scene.curves)
            if (c.curve.id == id) return CurveColour(c.curve.colour, scene.dark);
        return colours.text;
    };
    if (scene.nearCurve) {
        const QColor colour = colourOf(*scene.nearCurve);
        painter.setBrush(colours.background);
        painter.setPen(QPen(colour, 1.5));
        for (const PointOfInterest& p : scene.points)
            if (p.curve == *scene.nearCurve)
                painter.drawEllipse(QPointF(mapping.ToPixelX(p.x), mapping.ToPixelY(p.y)),
                                    kTraceDot, kTraceDot);
    }
    if (scene.snapped) {
        painter.setPen(QPen(colours.text, 1.5));
        painter.setBrush(colourOf(scene.snapped->curve));
        painter.drawEllipse(
            QPointF(mapping.ToPixelX(scene.snapped->x), mapping.ToPixelY(scene.snapped->y)),
            kSnapDot, kSnapDot);
    }
}

// Each pinned point: a dot, and its label in a box above and to the right.
void PaintPins(QPainter& painter, QSizeF size, const GraphScene& scene, const Colours& colours) {
    const GraphMapping mapping(scene.range, size.width(), size.height());
    const std::vector<QRectF> boxes = PinBoxes(size, scene);
    const TextMetrics metrics(painter.font());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const PinnedPoint& pin = scene.pins[i];
        const QPointF at(mapping.ToPixelX(pin.x), mapping.ToPixelY(pin.y));
        painter.setPen(QPen(colours.text, 1.5));
        painter.setBrush(colours.text);
        painter.drawEllipse(at, kPinDot, kPinDot);
        painter.setPen(QPen(colours.grid, 1));
        painter.setBrush(colours.legendBackground);
        painter.drawRect(boxes[i]);
        painter.setPen(colours.text);
        painter.drawText(QPointF(boxes[i].left() + kLegendPadding / 2,
                                 boxes[i].top() + kLegendPadding / 2 + metrics.ascent()),
                         PointLabel(pin.x, pin.y));
    }
}

}  // namespace

// The curve's trimmed line, then its error, or its fault and where it
// arose (in the user's language; the fault's own text as it is).
QString LegendText(const SampledCurve& curve, const FigureStyle& style) {
    QString text = DrawnText(CurveLabel(curve.curve)).trimmed();
    if (curve.error) return text + QStringLiteral("   ") + DrawnText(*curve.error);
    if (curve.fault)
        return text + QStringLiteral("   ") + DrawnText(FaultText(*curve.fault)) +
               QLatin1Char(' ') +
               QCoreApplication::translate("GraphView", "from x = %1")
                   .arg(Label(curve.faultX, style.decimalPoint));
    return text;
}

QColor CurveColour(std::size_t index, bool dark) {
    static const QColor kPalette[] = {QColor(0x00, 0x72, 0xB2), QColor(0xD5, 0x5E, 0x00),
                                      QColor(0x00, 0x9E, 0x73), QColor(0xCC, 0x79, 0xA7),
                                      QColor(0xE6, 0x9F, 0x00), QColor(0x56, 0xB4, 0xE9),
                                      QColor(0xF0, 0xE4, 0x42), QColor(0x00, 0x00, 0x00)};
    const QColor colour = kPalette[index % std::size(kPalette)];
    if (!dark) return colour;
    if (colour == QColor(0, 0, 0)) return QColor(0xe6, 0xe6, 0xe6);
    if (colour == QColor(0x00, 0x72, 0xB2)) return QColor(0x3a, 0x9a, 0xe0);  // legible on dark
    return colour;
}

std::vector<TickLabel> TickLabels(QSizeF size, const GraphScene& scene) {
    return AllLabels(GraphMapping(scene.range, size.width(), size.height()),
                     TextMetrics(GraphFont()), scene.style);
}

namespace {
struct LegendSize {
    double width = 0;
    double rowHeight = 0;
    double height = 0;
};

LegendSize SizeOfLegend(QSizeF size, const GraphScene& scene, const TextMetrics& metrics) {
    double widest = 0;
    for (const SampledCurve& curve : scene.curves)
        widest = std::max(widest, metrics.horizontalAdvance(LegendText(curve, scene.style)));
    const double rowHeight = metrics.height() + 2;
    return {std::min(widest + kSwatch + 3 * kLegendPadding, size.width() / 2), rowHeight,
            rowHeight * static_cast<double>(scene.curves.size()) + 2 * kLegendPadding};
}

// The corner the legend goes in: the style's, or the automatic choice,
// clear of the labels and texts with the room a label keeps.
LegendPlace LegendCorner(const GraphMapping& mapping, const GraphScene& scene,
                         const TextMetrics& metrics, const LegendSize& legend) {
    if (scene.style.legend != LegendPlace::Auto) return scene.style.legend;
    if (scene.legendCorner) return *scene.legendCorner;
    std::vector<PixelBox> avoid;
    for (const TickLabel& text : AllLabels(mapping, metrics, scene.style))
        avoid.push_back({text.box.left() - kHaloMargin, text.box.top(),
                         text.box.width() + 2 * kHaloMargin, text.box.height()});
    return ChooseLegendCorner(scene.curves, scene.hidden, mapping, legend.width, legend.height,
                              kLegendMargin, avoid);
}
}  // namespace

std::vector<QRectF> LegendEntries(QSizeF size, const GraphScene& scene) {
    std::vector<QRectF> entries;
    if (scene.style.legend == LegendPlace::Off || scene.curves.empty()) return entries;
    const TextMetrics metrics(GraphFont());
    const LegendSize legend = SizeOfLegend(size, scene, metrics);
    const GraphMapping mapping(scene.range, size.width(), size.height());
    const LegendPlace corner = LegendCorner(mapping, scene, metrics, legend);
    const PixelBox box = LegendBoxAt(corner, mapping, legend.width, legend.height, kLegendMargin);
    for (std::size_t i = 0; i < scene.curves.size(); ++i)
        entries.emplace_back(box.left,
                             box.top + kLegendPadding + legend.rowHeight * static_cast<double>(i),
                             legend.width, legend.rowHeight);
    return entries;
}

QRectF LegendBox(QSizeF size, const GraphScene& scene) {
    const std::vector<QRectF> entries = LegendEntries(size, scene);
    if (entries.empty()) return {};
    return entries.front().united(entries.back()).adjusted(0, -kLegendPadding, 0, kLegendPadding);
}

void PlaceLegend(QSizeF size, GraphScene& scene) {
    if (scene.style.legend != LegendPlace::Auto || scene.curves.empty()) return;
    const TextMetrics metrics(GraphFont());
    scene.legendCorner.reset();
    scene.legendCorner = LegendCorner(GraphMapping(scene.range, size.width(), size.height()), scene,
                                      metrics, SizeOfLegend(size, scene, metrics));
}

QString PointLabel(long double x, long double y) {
    return QStringLiteral("(%1; %2)").arg(Label(x), Label(y));
}

std::vector<QRectF> PinBoxes(QSizeF size, const GraphScene& scene) {
    const GraphMapping mapping(scene.range, size.width(), size.height());
    const TextMetrics metrics(GraphFont());
    std::vector<QRectF> boxes;
    for (const PinnedPoint& pin : scene.pins) {
        const QSizeF box(metrics.horizontalAdvance(PointLabel(pin.x, pin.y)) + kLegendPadding,
                         metrics.height() + kLegendPadding);
        const QPointF at(mapping.ToPixelX(pin.x), mapping.ToPixelY(pin.y));
        const double left = std::clamp(at.x() + 6, 0.0, std::max(0.0, size.width() - box.width()));
        const double top =
            std::clamp(at.y() - 6 - box.height(), 0.0, std::max(0.0, size.height() - box.height()));
        boxes.emplace_back(QPointF(left, top), box);
    }
    return boxes;
}

QRegion PointerMarksRegion(QSizeF size, const GraphScene& scene) {
    const GraphMapping mapping(scene.range, size.width(), size.height());
    const TextMetrics metrics(GraphFont());
    QRegion region;
    // The pens (1.5 wide at most) and the smoothing reach past the shapes.
    const auto add = [&](const QRectF& shape) {
        region += shape.adjusted(-3, -3, 3, 3).toAlignedRect();
    };
    const auto dot = [&](QPointF at, double radius) {
        add(QRectF(at - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)));
    };
    const QRectF drawing(QPointF(0, 0), size);
    const auto seen = [&](QPointF at) { return drawing.adjusted(-8, -8, 8, 8).contains(at); };
    if (scene.nearCurve)
        for (const PointOfInterest& p : scene.points) {
            const QPointF at(mapping.ToPixelX(p.x), mapping.ToPixelY(p.y));
            if (p.curve == *scene.nearCurve && seen(at)) dot(at, kTraceDot);
        }
    if (scene.snapped)
        dot(QPointF(mapping.ToPixelX(scene.snapped->x), mapping.ToPixelY(scene.snapped->y)),
            kSnapDot);
    if (scene.traceX) {
        // The column with its dots, and the panel where it is laid out, its
        // rows measured: a sixth of the pixels to copy and paint at 20
        // curves, against the strip the widest characters could reach.
        const TraceLayout trace = LayOutTrace(mapping, scene, ColoursFor(scene.dark), GraphFont());
        add(QRectF(trace.column - kSnapDot, 0, 2 * kSnapDot, size.height()));
        add(trace.box);
    }
    const std::vector<QRectF> pins = PinBoxes(size, scene);
    for (std::size_t i = 0; i < pins.size(); ++i) {
        add(pins[i]);
        dot(QPointF(mapping.ToPixelX(scene.pins[i].x), mapping.ToPixelY(scene.pins[i].y)), kPinDot);
    }
    if (scene.area) add(AreaPanelBox(mapping, AreaText(*scene.area), metrics));
    return region & drawing.toAlignedRect();
}

// The reasons AreaUnder gives, listed for the translators: AreaText
// translates them as they come.
[[maybe_unused]] const char* const kAreaProblems[] = {
    QT_TRANSLATE_NOOP("CurveArea", "the curve breaks or has no value"),
    QT_TRANSLATE_NOOP("CurveArea", "the curve has no value"),
    QT_TRANSLATE_NOOP("CurveArea", "the area does not converge"),
};

QString AreaText(const GraphScene::ShadedArea& shaded) {
    const long double from = shaded.span.from, to = shaded.span.to;
    if (!shaded.area.value)
        return QCoreApplication::translate("GraphView", "No area from %1 to %2: %3 at x = %4")
            .arg(Label(from), Label(to),
                 QCoreApplication::translate("CurveArea", shaded.area.problem.c_str()),
                 Label(shaded.area.problemX));
    return QCoreApplication::translate("GraphView", "Area from %1 to %2 = %3 \u00b1 %4")
        .arg(Label(from), Label(to), Label(*shaded.area.value),
             // the estimate to two digits, with the results' decimal comma
             QString::number(static_cast<double>(shaded.area.error), 'g', 2)
                 .replace(QLatin1Char('.'), QLatin1Char(',')));
}

namespace {
// What both layers draw with: smooth edges and text, the graph's font,
// nothing outside the drawing.
void SetUpPainter(QPainter& painter, QSizeF size) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(GraphFont());
    painter.setClipRect(QRectF(QPointF(0, 0), size));
}
}  // namespace

void PaintGraph(QPainter& painter, QSizeF size, const GraphScene& scene) {
    PaintGraphCurves(painter, size, scene);
    PaintGraphMarks(painter, size, scene);
}

namespace {
// The curves' layer, whole or only within `region`, where it paints what
// the whole paint paints there.
void PaintCurvesLayer(QPainter& painter, QSizeF size, const GraphScene& scene,
                      const QRegion* region) {
    const Colours colours = ColoursFor(scene.dark);
    const GraphMapping mapping(scene.range, size.width(), size.height());
    painter.save();
    if (region != nullptr) painter.setClipRegion(*region);
    painter.fillRect(QRectF(QPointF(0, 0), size), colours.background);
    SetUpPainter(painter, size);
    if (region != nullptr) painter.setClipRegion(*region, Qt::IntersectClip);
    const TextMetrics metrics(painter.font());
    const AxesLayout layout = LayOutAxes(mapping, metrics, scene.style);
    const std::optional<ColumnsShown> only =
        region != nullptr ? std::optional<ColumnsShown>(*region) : std::nullopt;
    PaintGridAndAxes(painter, mapping, colours, layout, only ? &*only : nullptr);
    if (scene.area) PaintShade(painter, mapping, *scene.area, scene.dark);
    const ChunkEdges chunks(scene.grid, mapping);
    // What a partial paint places of the curves: a chunk and two columns
    // beyond what it paints (ColumnsShown's spans already hold the pen).
    const double column = mapping.Width() / static_cast<double>(std::max(scene.grid.columns, 1L));
    const std::vector<std::pair<double, double>> near =
        only ? only->Widened(column * (kDrawingChunk + 2))
             : std::vector<std::pair<double, double>>{};
    for (const SampledCurve& curve : scene.curves) {
        if (scene.IsHidden(curve.curve.id) || curve.pieces.empty()) continue;
        painter.setPen(CurvePen(curve.curve, scene.dark, scene.style));
        painter.setBrush(Qt::NoBrush);
        const CurveRuns runs =
            only ? RunsOf(PiecesWithin(curve.pieces, mapping, near), mapping, chunks)
                 : RunsOf(curve.pieces, mapping, chunks);
        DrawCurve(painter, runs, chunks, only ? &*only : nullptr);
    }
    PaintTickLabels(painter, colours, AllLabels(mapping, metrics, scene.style, layout), region);
    painter.restore();
}

// The ticks between lo and hi.
std::vector<long double> Between(const std::vector<long double>& ticks, long double lo,
                                 long double hi) {
    std::vector<long double> kept;
    for (const long double tick : ticks)
        if (tick >= lo && tick <= hi) kept.push_back(tick);
    return kept;
}

bool SameTicks(const CurvesLayout& before, const CurvesLayout& now) {
    const long double lo = std::max(before.xMin, now.xMin), hi = std::min(before.xMax, now.xMax);
    return Between(before.xTicks, lo, hi) == Between(now.xTicks, lo, hi) &&
           Between(before.xMinor, lo, hi) == Between(now.xMinor, lo, hi);
}

bool Moved(const QRectF& before, const QRectF& now, double shift) {
    return std::fabs(before.left() + shift - now.left()) < 1e-6 &&
           std::fabs(before.top() - now.top()) < 1e-6 && before.size() == now.size();
}
}  // namespace

void PaintGraphCurves(QPainter& painter, QSizeF size, const GraphScene& scene) {
    PaintCurvesLayer(painter, size, scene, nullptr);
}

void RepaintGraphCurves(QPainter& painter, QSizeF size, const GraphScene& scene,
                        const QRegion& region) {
    PaintCurvesLayer(painter, size, scene, &region);
}

CurvesLayout CurvesLayoutOf(QSizeF size, const GraphScene& scene) {
    const GraphMapping mapping(scene.range, size.width(), size.height());
    const TextMetrics metrics(GraphFont());
    const AxesLayout layout = LayOutAxes(mapping, metrics, scene.style);
    return {AllLabels(mapping, metrics, scene.style, layout),
            layout.axisColumn,
            layout.xTicks,
            layout.xMinor,
            scene.range.xMin,
            scene.range.xMax};
}

std::optional<QRegion> LayoutMoveDamage(const CurvesLayout& before, const CurvesLayout& now,
                                        double shift, QSizeF size) {
    if (!SameTicks(before, now)) return std::nullopt;
    QRegion damage;
    const auto add = [&](const QRectF& box) {
        damage += box.adjusted(-kHaloMargin - 2, -2, kHaloMargin + 2, 2).toAlignedRect();
    };
    const auto unmatched = [&](const TickLabel& label, const std::vector<TickLabel>& others,
                               double by) {
        return std::none_of(others.begin(), others.end(), [&](const TickLabel& other) {
            return other.text == label.text && Moved(label.box, other.box, by);
        });
    };
    for (const TickLabel& label : now.labels)
        if (unmatched(label, before.labels, -shift)) add(label.box);
    for (const TickLabel& label : before.labels)
        if (unmatched(label, now.labels, shift)) add(label.box.translated(shift, 0));
    if (std::fabs(before.axisColumn + shift - now.axisColumn) > 1e-6) {
        add(QRectF(before.axisColumn + shift - 1, 0, 2, size.height()));
        add(QRectF(now.axisColumn - 1, 0, 2, size.height()));
    }
    return damage;
}

void PaintGraphPointerMarks(QPainter& painter, QSizeF size, const GraphScene& scene) {
    const Colours colours = ColoursFor(scene.dark);
    const GraphMapping mapping(scene.range, size.width(), size.height());
    painter.save();
    SetUpPainter(painter, size);
    PaintPoints(painter, mapping, scene, colours);
    if (scene.traceX) PaintTrace(painter, mapping, scene, colours);
    PaintPins(painter, size, scene, colours);
    if (scene.area) PaintAreaPanel(painter, mapping, *scene.area, colours);

    painter.restore();
}

void PaintGraphMarks(QPainter& painter, QSizeF size, const GraphScene& scene) {
    PaintGraphPointerMarks(painter, size, scene);
    PaintGraphLegend(painter, size, scene);
}

void PaintGraphLegend(QPainter& painter, QSizeF size, const GraphScene& scene) {
    const Colours colours = ColoursFor(scene.dark);
    painter.save();
    SetUpPainter(painter, size);
    const std::vector<QRectF> entries = LegendEntries(size, scene);
    if (!entries.empty()) {
        const QRectF box =
            entries.front().united(entries.back()).adjusted(0, -kLegendPadding, 0, kLegendPadding);
        painter.setPen(QPen(colours.grid, 1));
        painter.setBrush(colours.legendBackground);
        painter.drawRect(box);
        const TextMetrics metrics(painter.font());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const QRectF& e = entries[i];
            const double middle = e.center().y();
            const SampledCurve& curve = scene.curves[i];
            const bool hidden = scene.IsHidden(curve.curve.id);
            QPen pen = CurvePen(curve.curve, scene.dark, scene.style);
            QColor colour = pen.color();
            if (hidden) colour.setAlpha(70);
            pen.setColor(colour);
            painter.setPen(pen);
            painter.drawLine(QLineF(e.left() + kLegendPadding, middle,
                                    e.left() + kLegendPadding + kSwatch, middle));
            QColor text = colours.text;
            if (hidden) text.setAlpha(110);
            painter.setPen(text);
            const QString label = metrics.elidedText(LegendText(curve, scene.style), Qt::ElideRight,
                                                     e.width() - kSwatch - 3 * kLegendPadding);
            painter.drawText(
                QPointF(e.left() + 2 * kLegendPadding + kSwatch, middle + metrics.ascent() / 2 - 1),
                label);
        }
    }
    painter.restore();
}
