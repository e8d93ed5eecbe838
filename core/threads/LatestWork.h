// One worker thread that runs only the latest of the jobs it is given: a
// new job abandons the one running (the job asks Stale between its steps)
// and replaces any that was waiting. The graph view's sampling and its
// search for points each have one, so that a keystroke or a zoom never
// waits for either.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class LatestWork {
public:
    // A job is told its generation, to ask Stale with.
    using Job = std::function<void(std::uint64_t generation)>;

    LatestWork();
    // Abandons the job running and waits for the worker to stop.
    ~LatestWork();
    LatestWork(const LatestWork&) = delete;
    LatestWork& operator=(const LatestWork&) = delete;

    // Hands the worker a job, abandoning the one before; returns the new
    // job's generation.
    std::uint64_t Start(Job job);
    // Abandons the job running, if any, and the one waiting.
    void Cancel();
    // Whether a newer job (or Cancel) has come since `generation`.
    bool Stale(std::uint64_t generation);

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    Job pending_;
    std::uint64_t pendingGeneration_ = 0;
    std::uint64_t latest_ = 0;
    bool quitting_ = false;
    std::thread worker_;  // last: it starts once everything above is ready
};
