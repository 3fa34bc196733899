// Resumable routines as C++20 coroutines. A routine waits scaled seconds or one frame and
// resumes where it stopped; the world's scheduler owns running routines and ends them with
// their object.
//
//   eng::Routine Blink(Object& o) { o.setActive(false); co_await eng::WaitSeconds{0.5f}; ... }
//   startRoutine(Blink(obj));
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

enum class WaitKind { None, Seconds, RealSeconds, Frame };

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitAmount = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    HandleType release() { return std::exchange(h_, {}); }

private:
    HandleType h_{};
};

namespace detail {
template <WaitKind K>
struct WaitAwaiter {
    double amount = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept {
        h.promise().waitKind = K;
        h.promise().waitAmount = amount;
    }
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits the given seconds of scaled time (held while the time scale is 0).
struct WaitSeconds : detail::WaitAwaiter<WaitKind::Seconds> {
    explicit WaitSeconds(double s) { amount = s; }
};
// Waits the given seconds of real time, regardless of the time scale.
struct WaitRealSeconds : detail::WaitAwaiter<WaitKind::RealSeconds> {
    explicit WaitRealSeconds(double s) { amount = s; }
};
// Waits until the next frame's routine pass.
struct NextFrame : detail::WaitAwaiter<WaitKind::Frame> {};

} // namespace eng
