// The points of interest of a drawing, sought on a worker thread, so that a
// keystroke or a zoom never waits for them. The worker compiles the curves
// into engine objects of its own (the samples it is given are plain data),
// and the engine's error code is one per thread, so the window's thread
// sees nothing of its evaluations. A new search abandons the one running
// between two curves; only the latest search's result is reported.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "GraphPoints.h"
#include "LatestWork.h"

class PointSearch {
public:
    struct Result {
        std::uint64_t generation = 0;  // as Start returned it
        std::vector<PointOfInterest> points;
    };
    // Called on the worker thread with each search that was not abandoned.
    using Done = std::function<void(Result)>;

    explicit PointSearch(Done done) : done_(std::move(done)) {}

    // Starts seeking the points of these curves, abandoning the search
    // before; returns the new search's generation.
    std::uint64_t Start(std::vector<SampledCurve> curves, const GraphMapping& mapping,
                        const SampleGrid& grid);
    // Abandons the search running, if any.
    void Cancel() { work_.Cancel(); }

private:
    Done done_;
    LatestWork work_;  // last: stopped before the rest goes
};
