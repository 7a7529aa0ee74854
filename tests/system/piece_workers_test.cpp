// The kept workers under errors: whoever raises, the caller gets the error only once every
// participant has returned, and the workers serve the next call as before.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "system/piece_workers.h"

namespace quirtle {
namespace {

constexpr size_t kHelpers = 3;

TEST(PieceWorkers, AnErrorOfAnyParticipantReachesTheCallerAfterAllHaveReturned) {
    const struct {
        const char* name;
        bool callerRaises;
        size_t raisingHelpers;  // the first helpers to start raise
    } cases[] = {
        {"the caller", true, 0},
        {"one helper", false, 1},
        {"every helper", false, kHelpers},
        {"the caller and a helper", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<size_t> started{0}, returned{0};
        // Those that do not raise take a while, so a caller that does not wait for them is seen.
        auto work = [&](bool raise, const std::string& who) {
            if (raise) {
                ++returned;
                throw std::runtime_error(who);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ++returned;
        };
        std::set<std::string> raised;
        if (c.callerRaises)
            raised.insert("caller");
        if (c.raisingHelpers > 0)
            raised.insert("helper");
        size_t returnedAtCatch = 0;
        std::string error;
        try {
            PieceWorkers::Shared().Run(
                kHelpers, [&] { work(started++ < c.raisingHelpers, "helper"); },
                [&] { work(c.callerRaises, "caller"); });
        } catch (const std::runtime_error& e) {
            returnedAtCatch = returned;
            error = e.what();
        }
        EXPECT_EQ(raised.count(error), 1u) << "raised: " << error;
        EXPECT_EQ(returnedAtCatch, started + 1) << "a participant still ran";

        // The next call runs every helper and the caller again, without an error.
        std::atomic<size_t> ran{0};
        PieceWorkers::Shared().Run(
            kHelpers, [&] { ++ran; }, [&] { ++ran; });
        EXPECT_EQ(ran, started + 1);
    }
}

}  // namespace
}  // namespace quirtle
