#pragma once
// The Mafia gunner: a 0.65 s cycle of its own (`attackFlow`): a 0.25 s wind-up ("WaitAttack"),
// then the shot animation and sound ("StartShot"), and 0.15 s later the projectile.
#include "enemies/shooters/GunShotBase.h"

namespace bh {

class MafiaGunShot : public GunShotBase {
 public:
  static constexpr float MAX_SHOT_END_TIME = 0.65f;

  bool attackFlow = false;      ///< a cycle is under way
  bool waitAttack = false;      ///< the wind-up is under way
  float lateShotAnime = 0.15f;  ///< seconds from the shot animation to the projectile

  [[nodiscard]] bool GetAttackFlow() const noexcept { return attackFlow; }

  static void Reflect(TypeBuilder<MafiaGunShot>& b);

 protected:
  [[nodiscard]] bool CycleUnderway() const override { return attackFlow; }
  void EndCycle(bool byAttackStop) override;
  [[nodiscard]] float CycleLength() const override { return MAX_SHOT_END_TIME; }
  Sequence ShotRoutine() override;
};

}  // namespace bh
