#pragma once
// Wall-clock timing for the benchmarks that measure the Windows build round by round: one
// measurement, and the median of a run of them (the middle value, which a stall of the shared
// machine in one round does not move).
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace quirtle::bench {

inline double Milliseconds(const std::function<void()>& work) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace quirtle::bench
