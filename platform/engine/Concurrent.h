// Runs independent pieces of work on a few threads at once: work(0) ... work(count - 1), each
// exactly once, the calling thread taking its share. Returns when every piece is done. The
// first exception a piece throws is thrown again here once all threads have stopped; pieces
// not yet started then are skipped.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <exception>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace eng {

// How many threads forEachConcurrently uses when not told: one core is left to the thread that
// goes on meanwhile (the one that opens the display and draws), so the machine's cores less
// one, at most `cap`, at least one. On two cores the work stays on the one thread it was
// given.
inline unsigned concurrentThreads(unsigned cap = 6) {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, std::max(cap, 1u));
}

template <class Work>
void forEachConcurrently(std::size_t count, Work&& work, unsigned threads = concurrentThreads()) {
    if (count == 0) return;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorMutex;
    auto take = [&] {
        for (std::size_t i; !failed.load() && (i = next.fetch_add(1)) < count;) {
            try {
                work(i);
            } catch (...) {
                std::lock_guard lock(errorMutex);
                if (!error) error = std::current_exception();
                failed = true;
            }
        }
    };
    const std::size_t helpers = std::min<std::size_t>(std::max(threads, 1u) - 1, count - 1);
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) {
        try {
            pool.emplace_back(take);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the ones running and this one do the rest
        }
    }
    take();
    for (auto& t : pool)
        t.join();
    if (error) std::rethrow_exception(error);
}

// Starts work on a thread of its own and returns its future. Where no thread can be had (a
// process at its limit of threads), the work runs when the result is first asked for instead,
// on the thread that asks: slower, never an abort.
template <class Work>
auto startSoon(Work&& work) {
    try {
        return std::async(std::launch::async, std::forward<Work>(work));
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::forward<Work>(work));
    }
}

// Whether asking a future for its result would not wait on another thread: it is ready, or its
// work was left to run on the asking thread.
template <class T>
bool resultAtHand(const std::future<T>& f) {
    return f.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

} // namespace eng
