/*
 * Lends out at most `size_` connections: Acquire reuses an idle one or opens another, and Release
 * parks it or drops it. `m_` guards the idle list and `open_`, which counts idle, lent and still
 * connecting ones alike.
 */
#include "server/PgPool.h"

namespace bh::server {

std::unique_ptr<PgConnection> PgPool::Acquire() {
  std::unique_lock<std::mutex> l(m_);
  freed_.wait(l, [this] { return !idle_.empty() || open_ < size_; });
  if (!idle_.empty()) {
    auto c = std::move(idle_.back());
    idle_.pop_back();
    if (c->healthy()) return c;
    --open_;  // dropped while idle (PostgreSQL restarted): open a new one below
  }
  // The slot is claimed before unlocking, so other callers cannot exceed `size_` while this one
  // connects without the lock.
  ++open_;
  l.unlock();
  try {
    return std::make_unique<PgConnection>(conninfo_);
  } catch (...) {
    l.lock();
    --open_;
    freed_.notify_one();
    throw;
  }
}

void PgPool::Release(std::unique_ptr<PgConnection> c, bool broken) {
  std::lock_guard<std::mutex> l(m_);
  if (broken || !c->healthy()) {
    --open_;
    c.reset();
  } else {
    idle_.push_back(std::move(c));
  }
  freed_.notify_one();
}

}  // namespace bh::server
