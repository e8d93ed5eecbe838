// A second thread kept for the thread that owns it, to share a job with:
// the graph's sampling and the painting of its layer each split in two
// halves at every frame. A thread started afresh for each half costs its
// creation, and starts with cold per-thread caches (fonts and text widths
// for the painting); this one lives as long as its owner.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class HelperThread {
public:
    HelperThread();
    // Waits for the helper to finish what it runs, then stops it.
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Runs `there` on the helper while `here` runs on the calling thread,
    // and returns once both are done. What either throws is thrown here,
    // after both have ended (the caller's exception first); `there` is not
    // told to stop when `here` throws: the two share their stop signal
    // themselves. Neither half may hand this helper work of its own: it
    // runs one job at a time.
    void Together(const std::function<void()>& there, const std::function<void()>& here);

    // The helper of the calling thread, started at its first use.
    static HelperThread& OfThisThread();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void()>* job_ = nullptr;  // the caller's, until done
    bool running_ = false;
    std::exception_ptr failure_;
    bool quitting_ = false;
    std::thread worker_;  // last: it starts once everything above is ready
};
