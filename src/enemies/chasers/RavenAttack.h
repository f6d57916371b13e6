#pragma once
// The raven darts straight ahead at the player for 0.05 s; only the horizontal speed changes.
#include "enemies/chasers/SwoopAttack.h"

namespace bh {

class RavenAttack : public SwoopAttack {
 public:
  static constexpr float maxAssaultStopTime = 0.05f;
  RavenAttack() { assaultVelo = {30, 10}; }
  static void Reflect(TypeBuilder<RavenAttack>& b);

 protected:
  [[nodiscard]] float MaxAssaultStopTime() const override { return maxAssaultStopTime; }
  [[nodiscard]] float LookY() const override { return 0.0f; }
  void Dive(Rigidbody2D& rb, float direction) override;
};

}  // namespace bh
