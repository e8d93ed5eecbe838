// Where to underline a failure: the line and the characters of it behind
// the message a sheet pass or a redraw ended with, for an editor to mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Plotter.h"
#include "UOperateur.h"

struct ErrorMark {
    std::size_t line = 0;
    std::size_t start = 0;   // the first byte of the range in the line
    std::size_t length = 0;  // bytes, never 0
    std::string message;     // the error's message, or the fault's text
    std::int32_t code = 0;   // the engine's error code; 0 for a fault or a refused name
};

// The failure of one sheet line evaluated against `names` (the table the
// lines above it left): an invalid name before "=" is the name (the "="
// when there is none), anything else the range LocateError gives within the
// expression. None when the line gives its value. The mark's line is 0.
std::optional<ErrorMark> SheetLineErrorMark(const std::string& line, const TConstante& names);

// The failure that ended a redraw of `lines` where Redraw said it stopped:
// a line whose error is below the domain errors, or the sample that raised
// a floating-point fault. Only that line is evaluated again, at that x.
std::optional<ErrorMark> CurveErrorMark(const std::vector<std::string>& lines,
                                        const PlotStop& stop);
