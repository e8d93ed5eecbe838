// A line of the curves memo as read: the kind of curve it draws, the
// programs that compute it, the variable they vary, that variable's range
// where the kind fixes one, and the conditions the curve is drawn under.
// Everything past the reading (sampling, drawing, tracing, answers) asks
// the relation, never the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class CurveKind {
    FunctionOfX,  // y as an expression in x
    SlopeOfX,     // the exact derivative of a function of x, drawn beside it
};

struct ParameterRange {
    long double low = 0;
    long double high = 0;
    friend bool operator==(const ParameterRange&, const ParameterRange&) = default;
};

struct CurveRelation {
    CurveKind kind = CurveKind::FunctionOfX;
    // The expressions the kind evaluates, in the engine's language, one for
    // each coordinate it computes (a function of x: its y).
    std::vector<std::string> components;
    std::string parameter = "x";  // the name the components vary (a function of x: x)
    // None: the parameter runs over what the view shows of it.
    std::optional<ParameterRange> range;
    // The conditions the curve is drawn under, each an expression that
    // holds or not; none: drawn wherever it has a value.
    std::vector<std::string> restriction;
    friend bool operator==(const CurveRelation&, const CurveRelation&) = default;
};

// Reads a line. Each kind of curve tries the line in turn (CurveKinds.cpp);
// a line no kind takes is read as a function of x, whose compile error
// the sampler then reports.
CurveRelation ReadCurveLine(std::string_view line);

// The relation of a curve's derivative, drawn beside it.
CurveRelation SlopeOf(const CurveRelation& relation);

// Whether a name in the components is the curve's own (its parameter)
// rather than one the sheet gives.
bool OwnsName(const CurveRelation& relation, std::string_view name);
