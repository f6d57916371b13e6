#pragma once
// The bottom of a boss area: once the player reaches it the run state enters the boss area
// (the camera stops climbing).
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class BossStop : public Component {
 public:
  void Update() override;
  static void Reflect(TypeBuilder<BossStop>&) {}
};

}  // namespace bh
