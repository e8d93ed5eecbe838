/*
 * Builds each requested scene in a worker job, optionally renders it, and keeps only the newest
 * request's result for pickup. Start issues the ticket, Finish publishes under the mutex, and
 * TakeLatest empties the slot. The job uses sampledBefore_ and renderedBefore_ without the lock,
 * so jobs must not overlap.
 */
#include "SceneSampling.h"

#include <utility>

std::uint64_t SceneSampling::Start(Request request) {
    std::uint64_t ticket = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ticket = ++requested_;
        // Otherwise TakeLatest could return an untaken older scene after this request.
        result_.reset();
    }
    work_.Start([this, ticket, request = std::move(request)](std::uint64_t generation) {
        const auto stale = [&] { return work_.Stale(generation); };
        GraphScene scene =
            BuildScene(request.curves, request.state, request.size, request.pixelRatio,
                       request.hidden, stale, &sampledBefore_, KeepColumns::ForAPan);
        KeepForTheNextScene(scene);
        // The frame before goes with the columns it was made from.
        const std::any before = std::exchange(renderedBefore_, std::any());
        // Leaving here keeps renderedBefore_ empty, so the next render gets no frame older than
        // the kept columns.
        if (stale()) return;
        std::any frame = request.render ? request.render(scene, before) : std::any();
        renderedBefore_ = frame;
        if (!stale()) Finish(ticket, std::move(scene), std::move(frame));
    });
    return ticket;
}

void SceneSampling::Finish(std::uint64_t ticket, GraphScene scene, std::any frame) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // If ticket 3 finishes after Start issued 4, it is dropped without calling ready_.
        if (ticket != requested_) return;  // a newer request came meanwhile
        result_ = Result{ticket, std::move(scene), std::move(frame)};
    }
    finished_.notify_all();
    // Called with mutex_ released, so ready_ may itself call TakeLatest.
    ready_();
}

std::optional<SceneSampling::Result> SceneSampling::TakeLatest(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait_for(lock, wait, [this] { return result_.has_value(); });
    std::optional<Result> taken;
    taken.swap(result_);
    return taken;
}

void SceneSampling::KeepForTheNextScene(const GraphScene& scene) {
    sampledBefore_.curves.clear();
    for (const SampledCurve& curve : scene.curves) {
        // A curve without columns is left out, so the next scene finds no entry for it.
        if (!curve.columns) continue;
        SampledCurve kept;
        kept.curve = curve.curve;
        kept.columns = curve.columns;
        sampledBefore_.curves.push_back(std::move(kept));
    }
}
