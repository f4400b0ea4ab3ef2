// Timed sequences: C++20 coroutines that a component starts on itself and the engine resumes
// on later frames. A sequence waits with `co_await WaitSeconds{s}` (scaled time),
// `co_await NextFrame{}` or `co_await operation` (an AsyncOperation such as a scene load).
//
//   Sequence Blink(Light& l) { for (;;) { l.on = !l.on; co_await WaitSeconds{0.5f}; } }
//   StartSequence(Blink(light), "Blink");
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace korvel {

struct AsyncState {
    bool done = false;
    float progress = 0;
};

// A long-running engine operation that sequences can wait for.
class AsyncOperation {
  public:
    AsyncOperation() : state_(std::make_shared<AsyncState>()) {}
    explicit AsyncOperation(std::shared_ptr<AsyncState> s) : state_(std::move(s)) {}
    bool isDone() const { return state_->done; }
    float progress() const { return state_->progress; }
    const std::shared_ptr<AsyncState>& state() const { return state_; }

  private:
    std::shared_ptr<AsyncState> state_;
};

struct SequenceWait {
    enum class Kind { None, Frame, Seconds, Operation };
    Kind kind = Kind::None;
    float seconds = 0;
    std::shared_ptr<AsyncState> operation;
};

class Sequence {
  public:
    struct promise_type {
        SequenceWait wait;
        std::exception_ptr error;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Runs up to the next wait (or the end); rethrows what the body threw.
    void Resume();
    const SequenceWait& wait() const { return handle_.promise().wait; }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace sequence_detail {
template <typename Promise>
void SetWait(std::coroutine_handle<Promise> h, SequenceWait w) {
    h.promise().wait = std::move(w);
}
}  // namespace sequence_detail

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        sequence_detail::SetWait(h, {SequenceWait::Kind::Seconds, seconds, nullptr});
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        sequence_detail::SetWait(h, {SequenceWait::Kind::Frame, 0, nullptr});
    }
    void await_resume() const noexcept {}
};

inline auto operator co_await(const AsyncOperation& op) {
    struct Awaiter {
        std::shared_ptr<AsyncState> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(Sequence::Handle h) const {
            sequence_detail::SetWait(h, {SequenceWait::Kind::Operation, 0, state});
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{op.state()};
}

}  // namespace korvel
