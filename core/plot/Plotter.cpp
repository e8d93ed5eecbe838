// One redraw. Codes below kErrFirstDomainError depend only on the line (and
// on which names exist), so they stop the redraw with a message; domain
// error codes come from a guard at one x and only drop that point.
#include "Plotter.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "Raster.h"
#include "UExpressions.h"

namespace {
using plot_mapping::kOriginColumn;
using plot_mapping::kOriginRow;

void DrawFrameAndAxes(PlotCanvas& canvas) {
    canvas.Rectangle(0, 0, Raster::Width, Raster::Height);
    canvas.SetPenColor(clGray);
    canvas.MoveTo(0, kOriginRow);
    canvas.LineTo(400, kOriginRow);
    canvas.MoveTo(kOriginColumn, 0);
    canvas.LineTo(kOriginColumn, 300);
    canvas.SetPenColor(clBlack);
}

void WriteSyntaxError(PlotCanvas& canvas, std::int32_t code) {
    canvas.TextOut(0, 0, kSyntaxErrorTitle);
    canvas.TextOut(0, 16, ErrorText(code));
}

// The point of value y at the given column: the row is kOriginRow - round(10y),
// halves to even. A value whose 10y is beyond 2^62 lies far off the raster and
// gives no point (it would not even fit a 64-bit row). llrint rounds in the
// current mode, which the engine keeps at nearest-even; unlike nearbyint it
// does not save and restore the whole floating-point environment.
void PlotPoint(PlotCanvas& canvas, int column, long double y) {
    const long double scaled = plot_mapping::kPixelsPerUnit * y;
    constexpr long double kFarOff = 4611686018427387904.0L;  // 2^62
    if (!(std::fabs(scaled) < kFarOff)) return;
    const std::int64_t r = std::llrint(scaled);
    const std::int64_t row = kOriginRow - r;
    if (row < 0 || row >= Raster::Height) return;
    canvas.SetPixel(column, static_cast<int>(row), clBlack);
}

}  // namespace

const std::array<long double, kSamples>& SampleXs() {
    static const auto xs = [] {
        std::array<long double, kSamples> values{};
        for (int i = -kSamplesEachSide; i <= kSamplesEachSide; ++i)
            values[static_cast<std::size_t>(i + kSamplesEachSide)] =
                static_cast<long double>(i) / plot_mapping::kPixelsPerUnit;
        return values;
    }();
    return xs;
}

namespace {
// The whole curve is evaluated as one series, x taking its values through
// its slot; the points are then drawn in order, so a fault at some x still
// leaves the points before it drawn, as when each was evaluated in turn.
// `sample` is left at the sample that ended the redraw, if one did (0 for
// a line that does not compile).
PlotOutcome PlotLine(TExpression& expression, std::int32_t xSlot, const std::string& line,
                     PlotCanvas& canvas, std::size_t& sample) {
    sample = 0;
    if (!expression.Compile(line)) {
        WriteSyntaxError(canvas, ErrorCode);
        return {PlotEnd::SyntaxError, std::nullopt};
    }
    std::array<long double, kSamples> ys;
    std::array<std::int32_t, kSamples> codes;
    const SeriesOutcome series =
        expression.EvaluateSeries(xSlot, SampleXs(), ys.data(), codes.data());
    for (std::size_t i = 0; i < series.end.evaluated; ++i) {
        const int column = static_cast<int>(i) - kSamplesEachSide + kOriginColumn;
        if (codes[i] == kErrNone) {
            PlotPoint(canvas, column, ys[i]);
        } else if (codes[i] < kErrFirstDomainError) {
            sample = i;
            WriteSyntaxError(canvas, codes[i]);
            return {PlotEnd::SyntaxError, std::nullopt};
        }
    }
    sample = series.end.evaluated;
    return {PlotEnd::AllLines, series.fault};
}
}  // namespace

std::int32_t AddPlotNames(TConstante& names, long double x) {
    return names.Add("x", x);
}

PlotOutcome Redraw(const std::vector<std::string>& lines, PlotCanvas& canvas, PlotStop* stop) {
    DrawFrameAndAxes(canvas);
    TExpression expression;
    const std::int32_t xSlot = AddPlotNames(expression.Constants, 0);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::size_t sample = 0;
        PlotOutcome outcome = PlotLine(expression, xSlot, lines[index], canvas, sample);
        if (outcome.fault) outcome.fault->line = index;
        if (outcome.end == PlotEnd::AllLines && !outcome.fault) continue;
        if (stop != nullptr) *stop = {index, sample};
        return outcome;
    }
    return {PlotEnd::AllLines, std::nullopt};
}
