// A function's exact derivative, drawn dashed in its colour. The engine
// differentiates once, so it has no derivative of its own and no extrema
// (they would need the second derivative); its roots, crossings and areas
// are a function of x's.
#include "KindReaders.h"

const CurveKindTraits kSlopeOfXTraits = {
    "d/dx ", CurveStroke::Dashed,
    static_cast<std::uint32_t>(CurveAnswer::Roots) |
        static_cast<std::uint32_t>(CurveAnswer::YAxis) |
        static_cast<std::uint32_t>(CurveAnswer::Intersections) |
        static_cast<std::uint32_t>(CurveAnswer::Area) |
        static_cast<std::uint32_t>(CurveAnswer::Table)};

CurveRelation SlopeOfFunction(const CurveRelation& function) {
    CurveRelation slope = function;
    slope.kind = CurveKind::SlopeOfX;
    return slope;
}
