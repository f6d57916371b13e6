#include "platform/core/Sequence.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

void Sequence::promise_type::unhandled_exception() noexcept {
  done = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("step sequence failed: ") + e.what());
  } catch (...) {
    Log::Error("step sequence failed");
  }
}

void Sequence::Destroy() noexcept {
  if (!h_) return;
  // Children first: their frames may refer to the parent's locals.
  Handle innermost = h_;
  while (innermost.promise().child) innermost = innermost.promise().child;
  while (innermost && innermost != h_) {
    Handle up = innermost.promise().parent;
    up.promise().child = {};
    innermost.destroy();
    innermost = up;
  }
  h_.destroy();
  h_ = {};
}

bool Sequence::ChildAwaiter::await_suspend(Handle h) noexcept {
  Handle c = std::exchange(child, {});  // owned by the parent's promise from here on
  h.promise().wait = Wait::Child;
  h.promise().child = c;
  c.promise().parent = h;
  // The child runs until its first wait right away, like a freshly started sequence.
  c.resume();
  if (!c.promise().done) return true;
  h.promise().child = {};
  h.promise().wait = Wait::None;
  c.destroy();
  return false;
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  h.promise().wait = Sequence::Wait::Seconds;
  h.promise().until = World::Current().time().time + static_cast<double>(seconds);
}

namespace {
bool Ready(Sequence::promise_type& p, double now) {
  switch (p.wait) {
    case Sequence::Wait::None:
    case Sequence::Wait::Frame: return true;
    case Sequence::Wait::Seconds: return now + 1e-7 >= p.until;
    case Sequence::Wait::Until: return !p.predicate || p.predicate();
    case Sequence::Wait::Operation: return !p.operation || p.operation->isDone();
    case Sequence::Wait::Child: return false;
  }
  return true;
}
}  // namespace

bool Sequence::Tick(double now) {
  if (!h_ || h_.promise().done) return false;
  Handle inner = h_;
  while (inner.promise().child) inner = inner.promise().child;
  if (!Ready(inner.promise(), now)) return true;
  for (;;) {
    auto& p = inner.promise();
    p.wait = Wait::None;
    p.predicate = nullptr;
    p.operation.reset();
    inner.resume();
    if (!inner.promise().done || inner == h_) break;
    // A finished child hands control back to its parent in the same frame.
    Handle parent = inner.promise().parent;
    parent.promise().child = {};
    inner.destroy();
    inner = parent;
  }
  return !h_.promise().done;
}

}  // namespace bh
