#pragma once
// The in-app store review prompt: request a review flow, then launch it. Both answer later on
// the main loop; error code 0 means none.
#include <functional>
#include <string>

namespace bh {

struct ReviewInfo {
  std::string flowId;
};

class IStoreReview {
 public:
  virtual ~IStoreReview() = default;
  virtual void RequestReviewFlow(std::function<void(const ReviewInfo& info, int errorCode)> done) = 0;
  /// `done` gets 0 once the flow has run (whether or not the person left a review).
  virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(int errorCode)> done) = 0;
};

}  // namespace bh
