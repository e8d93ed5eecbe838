/*
 * Checks whether a kept sampling fits a new frame and finds its columns; each column stores only
 * where its data begins, so the next column marks its end.
 */
#include "CurveColumns.h"

bool CurveColumns::Fit(const Curve& curve, const GraphMapping& mapping,
                       const SampleGrid& sampleGrid) const {
    const GraphRange& range = mapping.Range();
    // The halving stops by distances in pixel rows, so a changed y range, scale or height rules
    // out reuse.
    return relation == curve.relation && names == curve.names &&
           grid == GridAnchor::Of(sampleGrid) && yMin == range.yMin && yMax == range.yMax &&
           logY == range.logY && height == mapping.Height();
}

const SampledColumn* CurveColumns::Find(long column) const {
    // With first 10 and 5 columns, 14 is found and 15 gives null.
    if (column < first || column - first >= static_cast<long>(columns.size())) return nullptr;
    return &columns[static_cast<std::size_t>(column - first)];
}

namespace {
// The column after `column` in `columns`, or null after the last.
const SampledColumn* Next(const std::vector<SampledColumn>& columns, const SampledColumn& column) {
    // Works by address: `column` must be an element of `columns`, not a copy.
    return &column + 1 == columns.data() + columns.size() ? nullptr : &column + 1;
}
}  // namespace

std::size_t CurveColumns::StepsEnd(const SampledColumn& column) const {
    const SampledColumn* next = Next(columns, column);
    return next != nullptr ? next->stepsBegin : steps.size();
}

std::size_t CurveColumns::FaultsEnd(const SampledColumn& column) const {
    const SampledColumn* next = Next(columns, column);
    return next != nullptr ? next->faultsBegin : faults.size();
}

SamplerState CurveColumns::StateAfter(const SampledColumn& column) const {
    // The state a column leaves is the one its right neighbour was sampled from.
    const SampledColumn* next = Next(columns, column);
    return next != nullptr ? next->before : after;
}
