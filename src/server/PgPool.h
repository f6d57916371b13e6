#pragma once
// A fixed number of PostgreSQL connections shared by the listener's threads: a request takes
// one for its run and gives it back, so idle keep-alive clients hold no connection.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/PgConnection.h"

namespace bh::server {

class PgPool {
 public:
  PgPool(std::string conninfo, int size) : conninfo_(std::move(conninfo)), size_(size) {}
  /// Waits for a free connection, or opens one while fewer than `size` are open. Throws
  /// PgError when PostgreSQL cannot be reached.
  std::unique_ptr<PgConnection> Acquire();
  /// `broken`: the connection failed; it is closed and a new one may be opened.
  void Release(std::unique_ptr<PgConnection> c, bool broken);

 private:
  std::string conninfo_;
  int size_;
  int open_ = 0;
  std::mutex m_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<PgConnection>> idle_;
};

/// One request's connection, taken on first use and given back when the request ends.
class PgLease {
 public:
  explicit PgLease(PgPool& pool) : pool_(pool) {}
  ~PgLease() {
    if (c_) pool_.Release(std::move(c_), broken_);
  }
  PgLease(const PgLease&) = delete;
  PgLease& operator=(const PgLease&) = delete;
  PgConnection& get() {
    if (!c_) c_ = pool_.Acquire();
    return *c_;
  }
  void MarkBroken() noexcept { broken_ = true; }
  /// Gives the connection back early (before the request waits); `get` takes one again.
  void Return() {
    if (c_) pool_.Release(std::move(c_), broken_);
    broken_ = false;
  }

 private:
  PgPool& pool_;
  std::unique_ptr<PgConnection> c_;
  bool broken_ = false;
};

}  // namespace bh::server
