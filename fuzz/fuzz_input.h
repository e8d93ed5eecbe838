// What the graph fuzz targets read from their input: a first line of four
// numbers giving the range (each one that does not read as a finite number
// keeps the first view's), and the curves on the lines after it.
#pragma once

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "GraphScale.h"
#include "Lines.h"

inline void Check(bool condition) {
    if (!condition) std::abort();
}

inline GraphRange RangeOf(const std::string& line) {
    std::istringstream in(line);
    GraphRange range;
    long double values[4] = {range.xMin, range.xMax, range.yMin, range.yMax};
    for (long double& value : values) {
        long double read = 0;
        if (in >> read && std::isfinite(read)) value = read;
    }
    if (values[0] < values[1]) range.xMin = values[0], range.xMax = values[1];
    if (values[2] < values[3]) range.yMin = values[2], range.yMax = values[3];
    return range;
}

// The range and at most `most` curves.
inline std::vector<std::string> CurvesOf(std::string_view text, std::size_t most,
                                         GraphRange& range) {
    std::vector<std::string> lines = SplitLines(text);
    if (lines.empty()) return lines;
    range = RangeOf(lines.front());
    lines.erase(lines.begin());
    if (lines.size() > most) lines.resize(most);
    return lines;
}
