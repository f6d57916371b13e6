/*
 * Enters the shooter and projectile component types in the shared type registry, each under a text
 * name equal to its class name.
 */
#include "enemies/shooters/ShooterComponents.h"

#include "enemies/shooters/BigBoyBeam.h"
#include "enemies/shooters/BigBoyShot.h"
#include "enemies/shooters/CyberBullet.h"
#include "enemies/shooters/CyberGunShot.h"
#include "enemies/shooters/DroneAttack.h"
#include "enemies/shooters/DroneBullet.h"
#include "enemies/shooters/DroneZapperAttack.h"
#include "enemies/shooters/MafiaBullet.h"
#include "enemies/shooters/MafiaGunShot.h"
#include "enemies/shooters/TurretBullet.h"
#include "enemies/shooters/TurretGunShot.h"

namespace bh {

void RegisterShooterComponents() {
  auto& r = TypeRegistry::Get();
  // The name is a literal separate from the type, so renaming a class leaves its registered name
  // unchanged until the string is edited too.
  r.Add<BigBoyBeam>("BigBoyBeam");
  r.Add<BigBoyShot>("BigBoyShot");
  r.Add<CyberBullet>("CyberBullet");
  r.Add<CyberGunShot>("CyberGunShot");
  r.Add<DroneAttack>("DroneAttack");
  r.Add<DroneBullet>("DroneBullet");
  r.Add<DroneZapperAttack>("DroneZapperAttack");
  r.Add<MafiaBullet>("MafiaBullet");
  r.Add<MafiaGunShot>("MafiaGunShot");
  r.Add<TurretBullet>("TurretBullet");
  r.Add<TurretGunShot>("TurretGunShot");
}

}  // namespace bh
