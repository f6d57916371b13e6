#pragma once
// The big gunner: a 2 s cycle that is the shot animation itself (`shotStart`), a beam 0.25 s
// in; its sound is a cue of the shot animation. Its sight ray leaves at the muzzle's height.
#include "enemies/shooters/GunShotBase.h"

namespace bh {

class BigBoyShot : public GunShotBase {
 public:
  BigBoyShot() {
    maxShotEndTime = 2.0f;
    m_damage = 15;
  }
  /// Cue of the shot animation.
  void PlayAttackSound() { PlayShotSound(); }

  static void Reflect(TypeBuilder<BigBoyShot>& b);

 protected:
  [[nodiscard]] Vec2 RayOrigin() const override;
  Sequence ShotRoutine() override { return StandAndShoot(false); }
};

}  // namespace bh
