#pragma once
// Threads kept for work done in pieces side by side (the PNG compressor's pieces, the HDR
// conversion's bands). Starting a thread costs milliseconds on some systems (5 ms under Wine on
// our test machines), more than compressing a piece takes, so the threads are started at the
// first large job and then wait, costing nothing, for the next one.
// They are never stopped: the process's end takes them with it.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quirtle {

class PieceWorkers {
  public:
    // The process's one set of workers (made at the first use, never destroyed).
    static PieceWorkers& Shared();

    // Runs `help` on up to `helpers` workers while the calling thread runs `own`, and returns
    // once every one of them has returned. Fewer workers help when threads cannot be started
    // (none at all in the worst case: then `own` alone does the work). When `own` or a `help`
    // raises, the others still run to their end; then the first error is raised again here, on
    // the calling thread, and the workers wait for the next call as before. One call at a time:
    // a second caller waits for the first.
    void Run(size_t helpers, const std::function<void()>& help, const std::function<void()>& own);

  private:
    PieceWorkers() = default;
    void Serve(size_t index, size_t seen);
    void KeepFirstError(std::exception_ptr error);  // with mutex_ held

    std::mutex running_;  // one Run at a time
    std::mutex mutex_;    // guards everything below
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<std::thread> threads_;
    const std::function<void()>* job_ = nullptr;
    size_t wanted_ = 0;         // workers 0 .. wanted_-1 take part in the current job
    size_t generation_ = 0;     // counts jobs, so a worker runs each job once
    size_t stillRunning_ = 0;   // workers of the current job not yet returned
    std::exception_ptr error_;  // the first error of the current job
};

}  // namespace quirtle
