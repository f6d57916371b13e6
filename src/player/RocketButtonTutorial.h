#pragma once
// The tutorial's knob: the stage knob's own code under these rules. No cancel flag refuses a
// launch (the tutorial disarms a release aimed outside its lesson's window instead, so an
// armed release launches and any other cancels); while input is locked it shows the locked
// face and follows nothing of the pull; it has no goal face (it keeps "Stick"/"Jump").
#include "player/RocketButton.h"

namespace bh {

class RocketButtonTutorial final : public RocketButtonRules {
 public:
  static const RocketButtonTutorial& Get();
  [[nodiscard]] bool CancelFlagApplies() const override { return false; }
  [[nodiscard]] bool AimsWhileLocked() const override { return false; }
  [[nodiscard]] bool ShowsGoal() const override { return false; }
};

}  // namespace bh
