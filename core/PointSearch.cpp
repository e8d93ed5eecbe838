/*
 * Searches curves for points of interest on a worker thread, one job at a time. Start replaces any
 * waiting job and raises latest_, which makes the running one stale; the search polls Stale to
 * learn this. The mutex guards latest_, pending_ and quitting_.
 */
#include "PointSearch.h"

#include "FloatingPoint.h"

PointSearch::PointSearch(Done done) : done_(std::move(done)), worker_([this] { Work(); }) {}

PointSearch::~PointSearch() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
        // Makes a running search stale, so that join need not wait for its full result.
        ++latest_;
    }
    wake_.notify_one();
    worker_.join();
}

std::uint64_t PointSearch::Start(std::vector<SampledCurve> curves, const GraphMapping& mapping,
                                 const SampleGrid& grid) {
    std::uint64_t generation = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        generation = ++latest_;
        pending_ = Job{generation, std::move(curves), mapping, grid};
    }
    wake_.notify_one();
    return generation;
}

void PointSearch::Cancel() {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++latest_;
    pending_.reset();
}

bool PointSearch::Stale(std::uint64_t generation) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return generation != latest_;
}

void PointSearch::Work() {
    for (;;) {
        std::optional<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quitting_ || pending_.has_value(); });
            if (quitting_) return;
            // The swap leaves pending_ empty, so the next wait sleeps until another Start.
            job.swap(pending_);
        }
        // A new thread's floating-point words are the process's defaults,
        // not necessarily the engine's.
        floating_point::Ensure();
        const std::uint64_t generation = job->generation;
        Result result{generation, {}};
        try {
            result.points = FindPointsOfInterest(job->curves, job->mapping, job->grid,
                                                 [&] { return Stale(generation); });
        } catch (const std::exception&) {
            continue;  // memory ran out: no points rather than no program
        }
        // Runs on the worker thread with the mutex released, so done_ can call Start or Cancel
        // without deadlock.
        if (!Stale(generation)) done_(std::move(result));
    }
}
