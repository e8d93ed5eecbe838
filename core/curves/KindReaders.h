// Each kind of curve's own reading and traits, for the table in
// CurveKinds.cpp; one file each.
#pragma once

#include <optional>
#include <string_view>

#include "CurveKinds.h"

// A function of x: y as an expression in x (FunctionOfX.cpp).
extern const CurveKindTraits kFunctionOfXTraits;
std::optional<CurveRelation> ReadFunctionOfX(std::string_view line);

// A function's derivative, never read from a line (SlopeOfX.cpp).
extern const CurveKindTraits kSlopeOfXTraits;
CurveRelation SlopeOfFunction(const CurveRelation& function);
