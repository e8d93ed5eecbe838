// A function of x: the line is y's expression in x, drawn over the view's
// x range, with every answer the graph view has.
#include "KindReaders.h"

namespace {
constexpr std::uint32_t Flags(std::initializer_list<CurveAnswer> answers) {
    std::uint32_t flags = 0;
    for (const CurveAnswer answer : answers) flags |= static_cast<std::uint32_t>(answer);
    return flags;
}
}  // namespace

const CurveKindTraits kFunctionOfXTraits = {
    "", CurveStroke::Solid,
    Flags({CurveAnswer::Roots, CurveAnswer::Extrema, CurveAnswer::YAxis, CurveAnswer::Intersections,
           CurveAnswer::Area, CurveAnswer::Derivative, CurveAnswer::Table})};

std::optional<CurveRelation> ReadFunctionOfX(std::string_view line) {
    CurveRelation relation;
    relation.kind = CurveKind::FunctionOfX;
    relation.components.emplace_back(line);
    return relation;
}
