// A graph figure written as SVG, for any range and any curve text: the
// file must parse as XML (whatever characters the legend holds), and no
// curve's path may hold more than 4 of its points in one pixel column (the
// points where a path crosses the clip's margin, 8 pixels beyond the
// drawing, are not the curve's). The first line of the input gives the
// range, the next three the curves.
#include <QGuiApplication>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

#include "GraphExport.h"
#include "fuzz_input.h"

namespace {
constexpr int kWidth = 200;
constexpr int kHeight = 150;

// Checks a path's `d`: at most 4 of the curve's points in any column. The
// file rounds coordinates to 3 decimals, so a point printed on a column's
// left edge may lie just left of it (170.99988 prints as 171): each such
// point is counted in the column on its left while that column has room,
// else in its own.
void CheckColumns(const QString& d) {
    static const QRegularExpression steps(QStringLiteral("[ML]"));
    std::map<long long, int> inside, onEdge;
    for (const QString& step : d.split(steps, Qt::SkipEmptyParts)) {
        const double x = step.section(QLatin1Char(','), 0, 0).toDouble();
        const double y = step.section(QLatin1Char(','), 1, 1).toDouble();
        if (y == -8 || y == kHeight + 8) continue;
        const auto column = static_cast<long long>(std::floor(x));
        ++(x == std::floor(x) ? onEdge : inside)[column];
    }
    std::map<long long, int> counted = inside;
    for (const auto& [column, points] : onEdge) {
        const int toLeft = std::clamp(4 - counted[column - 1], 0, points);
        counted[column - 1] += toLeft;
        counted[column] += points - toLeft;
    }
    for (const auto& [column, points] : counted) Check(points <= 4);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Text is laid out with Qt's fonts, which need a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GraphRange range;
    const std::vector<std::string> lines = CurvesOf(text, 3, range);
    if (lines.empty()) return 0;
    // The command line refuses a range a drawing cannot show.
    if (!DrawableSpan(range.xMin, range.xMax) || !DrawableSpan(range.yMin, range.yMax)) return 0;
    GraphFigure figure{CurveSet(lines), {}, {kWidth, kHeight}, 1};
    figure.state.range = range;
    QByteArray bytes;
    QString error;
    Check(EncodeGraph(figure, QStringLiteral("svg"), bytes, error));
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"path")
            CheckColumns(reader.attributes().value(QStringLiteral("d")).toString());
    }
    Check(!reader.hasError());
    return 0;
}
