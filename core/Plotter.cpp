// One redraw. Codes below 100 depend only on the line (and on which names
// exist), so they stop the redraw with a message; codes from 100 up come from
// a domain guard at one x and only drop that point.
#include "Plotter.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "Raster.h"
#include "UExpressions.h"

namespace {
constexpr int kOriginColumn = 200;
constexpr int kOriginRow = 150;
constexpr int kSamplesEachSide = 200;
constexpr std::size_t kSamples = 2 * kSamplesEachSide + 1;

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
    std::string message;
    ErrorMessage(code, message);
    canvas.TextOut(0, 0, kSyntaxErrorTitle);
    canvas.TextOut(0, 16, message);
}

// The point of value y at the given column: the row is 150 - round(10y),
// halves to even. A value whose 10y is beyond 2^62 lies far off the raster and
// gives no point (it would not even fit a 64-bit row). llrint rounds in the
// current mode, which the engine keeps at nearest-even; unlike nearbyint it
// does not save and restore the whole floating-point environment.
void PlotPoint(PlotCanvas& canvas, int column, long double y) {
    const long double scaled = 10 * y;
    constexpr long double kFarOff = 4611686018427387904.0L;  // 2^62
    if (!(std::fabs(scaled) < kFarOff)) return;
    const std::int64_t r = std::llrint(scaled);
    const std::int64_t row = kOriginRow - r;
    if (row < 0 || row >= Raster::Height) return;
    canvas.SetPixel(column, static_cast<int>(row), clBlack);
}

// The 401 values of x, from -20 to 20 by tenths, each computed as i / 10.
const std::array<long double, kSamples>& SampleXs() {
    static const auto xs = [] {
        std::array<long double, kSamples> values{};
        for (int i = -kSamplesEachSide; i <= kSamplesEachSide; ++i)
            values[static_cast<std::size_t>(i + kSamplesEachSide)] = static_cast<long double>(i) / 10;
        return values;
    }();
    return xs;
}

// Returns false when the line stopped the redraw with a syntax error. The
// whole curve is evaluated as one series, x taking its values through its
// slot; the points are then drawn in order, so a fault at some x still
// leaves the points before it drawn, as when each was evaluated in turn.
bool PlotLine(TExpression& expression, std::int32_t xSlot, const std::string& line,
              PlotCanvas& canvas) {
    if (!expression.Compile(line)) {
        WriteSyntaxError(canvas, ErrorCode);
        return false;
    }
    std::array<long double, kSamples> ys;
    std::array<std::int32_t, kSamples> codes;
    const SeriesEnd end = expression.EvaluateSeries(xSlot, SampleXs(), ys.data(), codes.data());
    for (std::size_t i = 0; i < end.evaluated; ++i) {
        const int column = static_cast<int>(i) - kSamplesEachSide + kOriginColumn;
        if (codes[i] == kErrNone) {
            PlotPoint(canvas, column, ys[i]);
        } else if (codes[i] < kErrFirstDomainError) {
            WriteSyntaxError(canvas, codes[i]);
            return false;
        }
    }
    if (end.fault) std::rethrow_exception(end.fault);
    return true;
}
}  // namespace

PlotEnd Redraw(const std::vector<std::string>& lines, PlotCanvas& canvas,
               std::size_t* lineReached) {
    DrawFrameAndAxes(canvas);
    TExpression expression;
    const std::int32_t xSlot = expression.Constants.Add("x", 0);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (lineReached != nullptr) *lineReached = index;
        if (!PlotLine(expression, xSlot, lines[index], canvas)) return PlotEnd::SyntaxError;
    }
    return PlotEnd::AllLines;
}
