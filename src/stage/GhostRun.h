#pragma once
// The player's own best run of the stage, shown as a translucent character moving along the
// path that run took. It reads the stage clock and sets its own place, nothing else: no
// body, no collider, so the live run can neither touch it nor be touched by it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class NumberStatusManager;

class GhostRun : public Component {
 public:
  /// Where the character stood `t` seconds of stage clock into the run.
  struct Sample {
    float t = 0.0f, x = 0.0f, y = 0.0f;
  };
  /// Samples in time order; the ghost stands at the first until the clock reaches the next.
  void SetPath(std::vector<Sample> path);
  [[nodiscard]] std::size_t samples() const noexcept { return path_.size(); }
  /// After the clock's Update, so the ghost stands where the run stood at this clock time.
  void LateUpdate() override;

  static void Reflect(TypeBuilder<GhostRun>& b);

 private:
  std::vector<Sample> path_;
  std::size_t at_ = 0;
  Ref<NumberStatusManager> clock_;
};

}  // namespace bh
