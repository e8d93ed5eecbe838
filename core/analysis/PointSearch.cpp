/*
 * Runs FindPointsOfInterest on its own copies of the curves, mapping and grid.
 */
#include "PointSearch.h"

std::uint64_t PointSearch::Start(std::vector<SampledCurve> curves, const GraphMapping& mapping,
                                 const SampleGrid& grid) {
    return work_.Start([this, drawn = std::move(curves), mapping, grid](std::uint64_t generation) {
        const auto stale = [&] { return work_.Stale(generation); };
        Result result{generation, FindPointsOfInterest(drawn, mapping, grid, stale)};
        // The search may go stale during its last curve, so check again.
        if (!stale()) done_(std::move(result));
    });
}
