#pragma once
// The embedded review prompt: a window with five stars, "Send" and "Not now"; either ends the
// flow as launched. Reviews go nowhere (logged).
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/services/ServiceFault.h"
#include "platform/services/StoreReviewService.h"

namespace bh {

class World;
class GameObject;

class LocalStoreReview final : public IStoreReview {
 public:
  static constexpr int ERROR_UNAVAILABLE = -1;      ///< the request is refused
  static constexpr int ERROR_INVALID_REQUEST = -2;  ///< a launch with information of no request
  static constexpr int ERROR_CANCELLED = -100;      ///< the flow was cut off before it ran
  struct Options {
    float latencySeconds = 0.3f;
    /// Fail: requests fail; Cancel: a launched flow ends with ERROR_CANCELLED and no window;
    /// NeverAnswer: nothing is ever answered.
    ServiceFault fault = ServiceFault::None;
  };

  LocalStoreReview(World& world, Options options) : world_(world), options_(options) {}

  void SetFault(ServiceFault f) noexcept { options_.fault = f; }
  [[nodiscard]] GameObject* window() const;
  /// The stars chosen on the window (0 none yet), and its buttons.
  [[nodiscard]] int stars() const noexcept { return stars_; }
  void PressStar(int n);
  void PressSend();
  void PressNotNow();

  void RequestReviewFlow(std::function<void(const ReviewInfo& info, int errorCode)> done) override;
  void LaunchReviewFlow(const ReviewInfo& info, std::function<void(int errorCode)> done) override;

 private:
  void Later(std::function<void()> fn);
  void End(const std::string& how);
  void ShowStars();

  World& world_;
  Options options_;
  int requests_ = 0;
  int stars_ = 0;
  Ref<GameObject> window_;
  std::function<void(int)> pendingDone_;
};

}  // namespace bh
