// The graph view's scenes, sampled on a worker thread, so that no event
// waits long for a redraw: the view asks for a scene and waits a little
// for it (a light scene is shown at once, as if sampled in place); a heavy
// one arrives later, the view showing the scene before until then. A new
// request abandons the one being sampled, between two curves. The worker
// compiles the curves into engine objects of its own, and may go on to
// draw the scene (`render`, given by the caller, whose toolkit this part
// knows nothing of).
#pragma once

#include <any>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "GraphModel.h"
#include "LatestWork.h"

class SceneSampling {
public:
    struct Request {
        CurveSet curves;
        GraphViewState state;
        GraphSize size;
        double pixelRatio = 1;
        HiddenCurves hidden = HiddenCurves::InLegend;
        // Run on the worker with the scene sampled, if given; what it
        // returns comes with the scene, which it may complete. It is given
        // what it returned for the scene whose columns the sampling
        // reused (empty when none), which it may build on.
        std::function<std::any(GraphScene&, const std::any& before)> render;
    };
    struct Result {
        std::uint64_t ticket = 0;  // as Start returned it
        GraphScene scene;
        std::any frame;  // what `render` made of it
    };

    // `ready` is called on the worker when the latest scene can be taken.
    explicit SceneSampling(std::function<void()> ready) : ready_(std::move(ready)) {}

    // Starts sampling a scene, abandoning the one before; returns its ticket.
    std::uint64_t Start(Request request);
    // The latest scene, once sampled, waiting for it at most `wait`; none
    // when it is not ready by then, or was taken already.
    std::optional<Result> TakeLatest(std::chrono::milliseconds wait = {});

private:
    void Finish(std::uint64_t ticket, GraphScene scene, std::any frame);
    // Keeps what the next scene may reuse of this one's sampling (a pan's
    // columns), on the worker.
    void KeepForTheNextScene(const GraphScene& scene);

    std::function<void()> ready_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::uint64_t requested_ = 0;   // the latest ticket
    std::optional<Result> result_;  // the latest ticket's, not yet taken
    GraphScene sampledBefore_;      // the worker's last scene's columns, for its next
    std::any renderedBefore_;       // what `render` made of that scene, if it ran
    LatestWork work_;               // last: stopped before the rest goes
};
