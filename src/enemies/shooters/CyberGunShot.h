#pragma once
// The cyber gunner: a 3 s cycle that is the shot animation itself (`shotStart`); the sound
// comes with the animation and the projectile 0.25 s later. A caller can hold it
// (`SetStopGunShot`): it then only keeps its projectiles' freeze up to date.
#include "enemies/shooters/GunShotBase.h"

namespace bh {

class CyberGunShot : public GunShotBase {
 public:
  bool stopGunShot = false;

  CyberGunShot() { maxShotEndTime = 3.0f; }
  void Update() override;
  void SetStopGunShot(bool s) { stopGunShot = s; }

  static void Reflect(TypeBuilder<CyberGunShot>& b);

 protected:
  Sequence ShotRoutine() override { return StandAndShoot(true); }
};

}  // namespace bh
