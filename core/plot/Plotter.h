// The function plotter: one redraw draws every line, an expression in x, as
// black points over x from -20 to 20 in steps of 0.1 on a white raster with
// a black frame and two grey axes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Fault.h"
#include "PlotCanvas.h"
#include "UOperateur.h"

// The plot's mapping, for everything that turns a pixel into coordinates:
// x = (column - kOriginColumn) / kPixelsPerUnit, y = (kOriginRow - row) / kPixelsPerUnit.
namespace plot_mapping {
inline constexpr int kOriginColumn = 200;
inline constexpr int kOriginRow = 150;
inline constexpr int kPixelsPerUnit = 10;
}  // namespace plot_mapping

inline constexpr int kSamplesEachSide = 200;
inline constexpr std::size_t kSamples = 2 * kSamplesEachSide + 1;
// The values of x a curve is evaluated at, from -20 to 20 by tenths, each
// computed as i / 10.
const std::array<long double, kSamples>& SampleXs();

enum class PlotEnd {
    AllLines,     // every line was plotted
    SyntaxError,  // "Erreur de syntaxe" was written and the redraw stopped
};
using PlotOutcome = Outcome<PlotEnd>;

// Where a redraw ended early: the line, and the sample of x (an index into
// SampleXs) at which its error or fault arose; 0 for a line that does not
// compile.
struct PlotStop {
    std::size_t line = 0;
    std::size_t sample = 0;
};

// Gives a table the names a curve is evaluated against: pi (every table
// has it), then x at `x`. Returns x's slot.
std::int32_t AddPlotNames(TConstante& names, long double x);

// A floating-point fault of an evaluation stops the redraw after what was
// drawn before it; the outcome's fault then names the line that raised it.
// When the redraw ends early and `stop` is given, it is set to where.
PlotOutcome Redraw(const std::vector<std::string>& lines, PlotCanvas& canvas,
                   PlotStop* stop = nullptr);

inline constexpr const char* kSyntaxErrorTitle = "Erreur de syntaxe";
