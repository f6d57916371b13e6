/*
 * Enters the enemy acts and their two projectiles in the global type registry under their class
 * names. The includes supply the full types that the Add templates are instantiated with, so a new
 * component needs both its include and its Add line here.
 */
#include "enemies/acts/EnemyActComponents.h"

#include "enemies/acts/EnemyActDrone.h"
#include "enemies/acts/EnemyActDroneZapper.h"
#include "enemies/acts/EnemyActGunner.h"
#include "enemies/acts/EnemyAct_Bird.h"
#include "enemies/acts/EnemyAct_Bommer.h"
#include "enemies/acts/EnemyAct_Samurai.h"
#include "enemies/acts/EnemyAct_Shieldman.h"
#include "enemies/acts/EnemyAct_Turn.h"
#include "enemies/acts/EnemyAct_Wolf.h"
#include "enemies/acts/EnemyBom.h"
#include "enemies/acts/EnemyShoot.h"

namespace bh {

void RegisterEnemyActComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<EnemyAct_Turn>("EnemyAct_Turn");
  r.Add<EnemyAct_Bird>("EnemyAct_Bird");
  r.Add<EnemyAct_Wolf>("EnemyAct_Wolf");
  r.Add<EnemyAct_Samurai>("EnemyAct_Samurai");
  r.Add<EnemyAct_Shieldman>("EnemyAct_Shieldman");
  r.Add<EnemyActGunner>("EnemyActGunner");
  r.Add<EnemyActDrone>("EnemyActDrone");
  r.Add<EnemyActDroneZapper>("EnemyActDroneZapper");
  r.Add<EnemyAct_Bommer>("EnemyAct_Bommer");
  r.Add<EnemyShoot>("EnemyShoot");
  r.Add<EnemyBom>("EnemyBom");
}

}  // namespace bh
