#pragma once
// The eagle dives down ahead at the player for 0.2 s, then climbs back to its patrol height.
#include "enemies/chasers/SwoopAttack.h"

namespace bh {

class EagleAttack : public SwoopAttack {
 public:
  static constexpr float maxAssaultStopTime = 0.2f;
  bool backMove = false;
  float backvelo = 5.0f;  ///< climbing speed, units per second
  Vec3 originPos{0, 0, 0};

  void Start() override;
  void BiteReset() override;
  /// One frame of the climb back to the patrol height.
  void BackMovePos();

  static void Reflect(TypeBuilder<EagleAttack>& b);

 protected:
  [[nodiscard]] float MaxAssaultStopTime() const override { return maxAssaultStopTime; }
  [[nodiscard]] float LookY() const override { return -1.0f; }
  void Dive(Rigidbody2D& rb, float direction) override;
  void PreStep() override;
};

}  // namespace bh
