#include "LatestWork.h"

#include "FloatingPoint.h"

LatestWork::LatestWork() : worker_([this] { Work(); }) {}

LatestWork::~LatestWork() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
        ++latest_;
    }
    wake_.notify_one();
    worker_.join();
}

std::uint64_t LatestWork::Start(Job job) {
    std::uint64_t generation = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        generation = ++latest_;
        pending_ = std::move(job);
        pendingGeneration_ = generation;
    }
    wake_.notify_one();
    return generation;
}

void LatestWork::Cancel() {
    Job dropped;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++latest_;
        dropped.swap(pending_);
    }
    // `dropped` goes here, outside the lock: its captures may be large.
}

bool LatestWork::Stale(std::uint64_t generation) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return generation != latest_;
}

void LatestWork::Work() {
    for (;;) {
        Job job;
        std::uint64_t generation = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quitting_ || pending_ != nullptr; });
            if (quitting_) return;
            job.swap(pending_);
            generation = pendingGeneration_;
        }
        // A new thread's floating-point words are the process's defaults,
        // not necessarily the engine's.
        floating_point::Ensure();
        try {
            job(generation);
        } catch (const std::exception&) {
            // Memory ran out: nothing from this job rather than no program.
        }
    }
}
