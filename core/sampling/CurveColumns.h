// What a sampling keeps of each pixel column of a curve, so that the next
// frame of a pan samples only the columns it exposes. A column is sampled
// from its grid sample, the one before it and the little the sampler
// carries from one column to the next (SamplerState). On the same grid and
// rows, a column met with the state it was sampled from before comes out as
// it did then, to the bit: its steps are copied instead of sampled again.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Fault.h"
#include "GraphCurves.h"
#include "GraphSampler.h"
#include "GraphScale.h"

// What the sampler carries from one column to the next.
struct SamplerState {
    long budget = 0;       // the halvings the next columns may still spend
    bool turning = false;  // the column before turned faster than the pixels show
    friend bool operator==(const SamplerState&, const SamplerState&) = default;
};

// One step of a curve's drawing: a point, or the end of a piece, which is
// a point with no x (a curve's points all have one).
using SampleStep = GraphPoint;
// Read from its bits: the x87's test of a NaN (a compare of the value with
// itself) stalls, and a pan's reduction asks it of every step. A NaN's
// exponent is all ones, and its significand more than the integer bit.
inline bool EndsPiece(const SampleStep& step) {
    std::uint64_t significand = 0;
    std::uint16_t exponent = 0;
    std::memcpy(&significand, &step.x, sizeof significand);
    std::memcpy(&exponent, reinterpret_cast<const char*>(&step.x) + sizeof significand,
                sizeof exponent);
    return (exponent & 0x7FFF) == 0x7FFF && (significand << 1) != 0;
}
inline SampleStep PieceEnd() {
    return {std::numeric_limits<long double>::quiet_NaN(), 0};
}

// A fault met while sampling a column, at its grid sample or between.
struct ColumnFault {
    bool atSample = false;
    long double x = 0;
    Fault fault;
};

struct SampledColumn {
    long double x = 0;            // the grid sample's place (the grid's, kept)
    long double y = 0;            // the grid sample's value, when
    std::int32_t code = 0;        // this is kErrNone
    SamplerState before;          // the state the column was sampled from
    std::size_t stepsBegin = 0;   // its steps in CurveColumns::steps
    std::size_t faultsBegin = 0;  // its faults in CurveColumns::faults
};

struct CurveColumns {
    // What the columns were sampled for.
    CurveRelation relation;
    SharedSheetNames names;
    GridAnchor grid;
    long double yMin = 0;
    long double yMax = 0;
    bool logY = false;
    double height = 0;

    long first = 0;                      // the grid column of columns[0]
    std::vector<SampledColumn> columns;  // left to right
    std::vector<SampleStep> steps;
    std::vector<ColumnFault> faults;
    SamplerState after;       // the state after the last column
    std::size_t sampled = 0;  // the columns sampled, not copied
    // The grid columns [copiedFirst, copiedEnd) copied from the frame
    // before: the same steps, so a drawing of them can be moved, not redrawn.
    long copiedFirst = 0;
    long copiedEnd = 0;

    // Whether these columns were sampled from this curve on this grid and
    // these rows, so that they can be reused.
    bool Fit(const Curve& curve, const GraphMapping& mapping, const SampleGrid& grid) const;
    // Column `column` of the grid, or null when it was not sampled.
    const SampledColumn* Find(long column) const;
    std::size_t StepsEnd(const SampledColumn& column) const;
    std::size_t FaultsEnd(const SampledColumn& column) const;
    SamplerState StateAfter(const SampledColumn& column) const;
};
