// A graph figure written as SVG, for any range and any curve text: the
// file must parse as XML (whatever characters the legend holds), and no
// curve's path may hold more than 4 of its points in one pixel column (the
// points where a path crosses the clip's margin, 8 pixels beyond the
// drawing, are not the curve's). The first line of the input gives the
// range, the next three the curves.
#include <QGuiApplication>
#include <QRegularExpression>
#include <QXmlStreamReader>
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

// Checks a path's `d`: at most 4 of the curve's points in any column.
void CheckColumns(const QString& d) {
    static const QRegularExpression steps(QStringLiteral("[ML]"));
    std::map<long long, int> perColumn;
    for (const QString& step : d.split(steps, Qt::SkipEmptyParts)) {
        const double x = step.section(QLatin1Char(','), 0, 0).toDouble();
        const double y = step.section(QLatin1Char(','), 1, 1).toDouble();
        if (y == -8 || y == kHeight + 8) continue;
        Check(++perColumn[static_cast<long long>(std::floor(x))] <= 4);
    }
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
