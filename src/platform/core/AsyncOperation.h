#pragma once
// Progress of something that finishes on a later frame (a scene load, a download).
#include <functional>
#include <string>
#include <vector>

namespace bh {

class AsyncOperation {
 public:
  [[nodiscard]] bool isDone() const noexcept { return done_; }
  [[nodiscard]] float progress() const noexcept { return progress_; }
  /// Empty when the operation succeeded.
  [[nodiscard]] const std::string& error() const noexcept { return error_; }
  void SetProgress(float p) noexcept { progress_ = p; }
  /// Marks it finished and calls the completion listeners once.
  void Complete(std::string error = {}) {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    error_ = std::move(error);
    auto cbs = std::move(completed_);
    for (auto& cb : cbs) cb(*this);
  }
  void OnCompleted(std::function<void(AsyncOperation&)> cb) {
    if (done_) cb(*this);
    else completed_.push_back(std::move(cb));
  }

 private:
  bool done_ = false;
  float progress_ = 0.0f;
  std::string error_;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace bh
