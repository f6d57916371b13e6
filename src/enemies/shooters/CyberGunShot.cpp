/*
 * While stopGunShot is set, the base's look and cycle clock are skipped, so shotEndTime holds its
 * value until the release.
 */
#include "enemies/shooters/CyberGunShot.h"

#include "enemies/shooters/KindReflection.h"

namespace bh {

void CyberGunShot::Update() {
  if (stopGunShot) {
    FreezeBullets();
    return;
  }
  GunShotBase::Update();
}

void CyberGunShot::Reflect(TypeBuilder<CyberGunShot>& b) {
  ReflectGunShot(b);
  b.Field("stopGunShot", &CyberGunShot::stopGunShot).Operation("SetStopGunShot", &CyberGunShot::SetStopGunShot);
}

}  // namespace bh
