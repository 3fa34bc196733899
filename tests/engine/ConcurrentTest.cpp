// Work shared between threads: every piece done once, whatever the number of threads, and a
// failing piece reported to the caller instead of ending the process.
#include "engine/Concurrent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(Concurrent, EveryPieceRunsExactlyOnce) {
    struct Case {
        std::size_t count;
        unsigned threads;
    };
    for (const Case c :
         {Case{0, 4}, Case{1, 4}, Case{7, 1}, Case{7, 3}, Case{100, 6}, Case{3, 16}, Case{5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.count << " pieces on " << c.threads << " threads");
        std::vector<std::atomic<int>> runs(c.count);
        eng::forEachConcurrently(
            c.count, [&](std::size_t i) { ++runs[i]; }, c.threads);
        for (std::size_t i = 0; i < c.count; ++i)
            EXPECT_EQ(runs[i].load(), 1) << "piece " << i;
    }
}

TEST(Concurrent, OneThreadIsTheCaller) {
    const auto caller = std::this_thread::get_id();
    bool elsewhere = false;
    eng::forEachConcurrently(
        20, [&](std::size_t) { elsewhere |= std::this_thread::get_id() != caller; }, 1);
    EXPECT_FALSE(elsewhere);
}

TEST(Concurrent, AFailingPieceIsThrownToTheCaller) {
    EXPECT_THROW(eng::forEachConcurrently(
                     50,
                     [&](std::size_t i) {
                         if (i == 3) throw std::runtime_error("piece 3");
                     },
                     4),
                 std::runtime_error);
}

// Work started soon is at hand once done; work left for the asker (as where no thread can be
// had) is at hand at once and runs on the asking thread; work still running is not.
TEST(Concurrent, AResultIsAtHandWhenDoneOrLeftForTheAsker) {
    auto done = eng::startSoon([] { return 7; });
    done.wait();
    EXPECT_TRUE(eng::resultAtHand(done));
    EXPECT_EQ(done.get(), 7);

    const auto caller = std::this_thread::get_id();
    auto left = std::async(std::launch::deferred, [] { return std::this_thread::get_id(); });
    EXPECT_TRUE(eng::resultAtHand(left));
    EXPECT_EQ(left.get(), caller);

    std::promise<void> go;
    auto running = eng::startSoon([wait = go.get_future()]() mutable { wait.wait(); });
    EXPECT_FALSE(eng::resultAtHand(running));
    go.set_value();
    running.get();
}

} // namespace
