// The function plotter: one redraw draws every line, an expression in x, as
// black points over x from -20 to 20 in steps of 0.1 on a white raster with
// a black frame and two grey axes. One unit is 10 pixels; the origin lies at
// column 200, row 150.
#pragma once

#include <string>
#include <vector>

#include "PlotCanvas.h"

enum class PlotEnd {
    AllLines,     // every line was plotted
    SyntaxError,  // "Erreur de syntaxe" was written and the redraw stopped
};

// A floating-point fault of an evaluation leaves as an exception, after what
// was drawn before it; `lineReached`, when given, then holds the index of the
// line that raised it.
PlotEnd Redraw(const std::vector<std::string>& lines, PlotCanvas& canvas,
               std::size_t* lineReached = nullptr);

inline constexpr const char* kSyntaxErrorTitle = "Erreur de syntaxe";
