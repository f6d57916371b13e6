#pragma once
// Step sequences: C++20 coroutines that wait game seconds, a frame, a condition, an
// asynchronous operation or another sequence. Write them as member functions returning
// Sequence and start them with Component::StartSequence; they run until their first wait
// at once, then resume in the frame loop after Update.
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/AsyncOperation.h"

namespace bh {

class Sequence {
 public:
  enum class Wait { None, Frame, Seconds, Until, Operation, Child };

  struct promise_type {
    Wait wait = Wait::None;
    double until = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    std::coroutine_handle<promise_type> child;
    std::coroutine_handle<promise_type> parent;
    bool done = false;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() { Destroy(); }

  [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(h_); }
  [[nodiscard]] bool done() const noexcept { return !h_ || h_.promise().done; }
  /// Resumes the innermost step whose wait is over; returns false once finished.
  bool Tick(double now);
  Handle release() noexcept { return std::exchange(h_, {}); }

  /// `co_await childSequence`: runs it to its end, then continues.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.promise().done; }
    bool await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
    ~ChildAwaiter() {
      if (child) child.destroy();
    }
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

 private:
  void Destroy() noexcept;
  Handle h_;
};

/// Waits until at least `seconds` of game time have passed.
// The awaiters have constructors on purpose: g++ 12 destroys aggregate temporaries of a
// co_await expression twice.
struct WaitSeconds {
  explicit WaitSeconds(float s) noexcept : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
/// Waits for the next frame.
struct WaitFrame {
  WaitFrame() noexcept {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = Sequence::Wait::Frame; }
  void await_resume() const noexcept {}
};
/// Waits until the condition holds (checked once per frame).
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle h) {
    h.promise().wait = Sequence::Wait::Until;
    h.promise().predicate = std::move(condition);
  }
  void await_resume() const noexcept {}
};
/// Waits while the condition holds.
inline WaitUntil WaitWhile(std::function<bool()> condition) {
  return WaitUntil{[c = std::move(condition)] { return !c(); }};
}
/// Waits for an asynchronous operation to finish.
struct WaitFor {
  explicit WaitFor(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
  std::shared_ptr<AsyncOperation> op;
  bool await_ready() const noexcept { return !op || op->isDone(); }
  void await_suspend(Sequence::Handle h) {
    h.promise().wait = Sequence::Wait::Operation;
    h.promise().operation = op;
  }
  void await_resume() const noexcept {}
};

}  // namespace bh
