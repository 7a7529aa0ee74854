#include "system/piece_workers.h"

#include <algorithm>
#include <utility>

namespace quirtle {

PieceWorkers& PieceWorkers::Shared() {
    // Never destroyed: a destructor at the process's end would wait for threads that the system
    // may already have ended.
    static PieceWorkers* const workers = new PieceWorkers();
    return *workers;
}

void PieceWorkers::KeepFirstError(std::exception_ptr error) {
    if (!error_)
        error_ = std::move(error);
}

void PieceWorkers::Run(size_t helpers, const std::function<void()>& help,
                       const std::function<void()>& own) {
    std::lock_guard<std::mutex> one(running_);
    size_t taking;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (threads_.size() < helpers) {
            try {
                // The new worker starts from the jobs so far, so it takes the one about to come.
                const size_t index = threads_.size();
                const size_t seen = generation_;
                threads_.emplace_back([this, index, seen] { Serve(index, seen); });
            } catch (const std::exception&) {
                break;  // no more threads (or no memory to keep them): the ones there help
            }
        }
        taking = std::min(helpers, threads_.size());
        job_ = &help;
        wanted_ = taking;
        stillRunning_ = taking;
        error_ = nullptr;
        ++generation_;
    }
    wake_.notify_all();
    std::exception_ptr ownError;
    try {
        own();
    } catch (...) {
        ownError = std::current_exception();
    }
    // The workers use what the caller's frames hold (the job, the picture): none may still run
    // when an error leaves this call.
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return stillRunning_ == 0; });
    job_ = nullptr;
    if (ownError)
        KeepFirstError(std::move(ownError));
    std::exception_ptr error = std::exchange(error_, nullptr);
    lock.unlock();
    if (error)
        std::rethrow_exception(error);
}

void PieceWorkers::Serve(size_t index, size_t seen) {
    size_t done = seen;  // the last job this worker has seen
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return generation_ != done; });
        done = generation_;
        if (index >= wanted_) {
            continue;
        }
        const std::function<void()>* job = job_;
        lock.unlock();
        std::exception_ptr error;
        try {
            (*job)();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error)
            KeepFirstError(std::move(error));
        if (--stillRunning_ == 0) {
            finished_.notify_one();
        }
    }
}

}  // namespace quirtle
