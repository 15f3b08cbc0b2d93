// Timed routines: C++20 coroutines started by a component. The first step runs at once inside
// the starting call; `co_await WaitSeconds{s}` waits s seconds of game time, `co_await
// WaitEndOfFrame{}` until the routine phase at the end of the frame. A routine ends with its
// component's object.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace tt {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        double wakeTime = 0.0;  ///< game time at which a seconds wait is over
        bool isWaitingEndOfFrame = false;
        long long suspendedInPhase = -1;  ///< frame whose routine phase suspended it, else -1

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle_) : handle(handle_) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) {
                handle.destroy();
            }
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) {
            handle.destroy();
        }
    }

    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

/// Waits a number of seconds of game time.
struct WaitSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the routine phase of this frame (or of the next, when already in it).
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace tt
