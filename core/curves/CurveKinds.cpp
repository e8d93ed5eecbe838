#include "CurveKinds.h"

#include <algorithm>

#include "KindReaders.h"

namespace {
using LineReader = std::optional<CurveRelation> (*)(std::string_view);
// Tried in order; the first to take a line reads it. Functions of x come
// last: they take every line.
constexpr LineReader kLineReaders[] = {ReadFunctionOfX};
}  // namespace

const CurveKindTraits& TraitsOf(CurveKind kind) {
    switch (kind) {
        case CurveKind::FunctionOfX: return kFunctionOfXTraits;
        case CurveKind::SlopeOfX: return kSlopeOfXTraits;
    }
    return kFunctionOfXTraits;
}

bool HasAnswer(CurveKind kind, CurveAnswer answer) {
    return (TraitsOf(kind).answers & static_cast<std::uint32_t>(answer)) != 0;
}

CurveRelation ReadCurveLine(std::string_view line) {
    for (const LineReader read : kLineReaders)
        if (std::optional<CurveRelation> relation = read(line)) return std::move(*relation);
    return *ReadFunctionOfX(line);
}

CurveRelation SlopeOf(const CurveRelation& relation) {
    return SlopeOfFunction(relation);
}

bool OwnsName(const CurveRelation& relation, std::string_view name) {
    return name == relation.parameter;
}
