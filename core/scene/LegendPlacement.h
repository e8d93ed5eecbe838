// Where the graph's legend goes: one of the drawing's corners, chosen on
// its own (the corner whose box covers the fewest curve pixels and no tick
// label) or given, or nowhere.
#pragma once

#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "GraphSampler.h"
#include "GraphScale.h"

enum class LegendPlace { Auto, Off, NorthEast, NorthWest, SouthEast, SouthWest };

// "auto", "off", "ne", "nw", "se", "sw", or none for any other text.
std::optional<LegendPlace> LegendPlaceNamed(std::string_view name);

struct PixelBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool Overlaps(const PixelBox& other) const;
};

// The box of a legend of `width` × `height` in a corner of the mapping's
// drawing, `margin` pixels in from its edges.
PixelBox LegendBoxAt(LegendPlace corner, const GraphMapping& mapping, double width, double height,
                     double margin);

// The corner for a legend of that size: of those whose box overlaps none of
// `avoid` (the tick labels), the one that covers the least length of the
// shown curves' strokes; among equals, the first of NE, NW, SE, SW. When
// every corner overlaps a label, the one overlapping fewest.
LegendPlace ChooseLegendCorner(const std::vector<SampledCurve>& curves,
                               const std::set<CurveId>& hidden, const GraphMapping& mapping,
                               double width, double height, double margin,
                               const std::vector<PixelBox>& avoid);
