/*
 * Lends one job at a time to a parked worker thread: Together posts a pointer under the mutex,
 * runs its own half, then sleeps until Work clears running_.
 */
#include "HelperThread.h"

#include <utility>

HelperThread::HelperThread() : worker_([this] { Work(); }) {}

HelperThread::~HelperThread() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

HelperThread& HelperThread::OfThisThread() {
    thread_local HelperThread helper;
    return helper;
}

void HelperThread::Together(const std::function<void()>& there, const std::function<void()>& here) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        job_ = &there;
        running_ = true;
        // Drops a failure left over when the caller's own exception was thrown in its place.
        failure_ = nullptr;
    }
    wake_.notify_one();
    std::exception_ptr ownFailure;
    try {
        here();
    } catch (...) {
        ownFailure = std::current_exception();
    }
    // Reached even when here() threw: the worker may still be using `there`, which the caller
    // owns.
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !running_; });
    if (ownFailure) std::rethrow_exception(ownFailure);
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void HelperThread::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quitting_ || job_ != nullptr; });
        if (job_ == nullptr) return;  // quitting, nothing left to run
        // Emptying job_ keeps the next wait from running it twice; running_ stays true until the
        // job ends.
        const std::function<void()>* job = std::exchange(job_, nullptr);
        lock.unlock();
        std::exception_ptr failure;
        try {
            (*job)();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failure_ = failure;
        running_ = false;
        done_.notify_one();
    }
}
