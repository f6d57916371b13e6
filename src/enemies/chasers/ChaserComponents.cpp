/*
 * Makes ten component types known to the shared TypeRegistry, each under a string equal to its
 * class name.
 */
#include "enemies/chasers/ChaserComponents.h"

#include "enemies/chasers/CallPoliceController.h"
#include "enemies/chasers/DoctorTalkController.h"
#include "enemies/chasers/EagleAttack.h"
#include "enemies/chasers/EnemyWallClim.h"
#include "enemies/chasers/EngineerSummon.h"
#include "enemies/chasers/PoliceTrackingPlayer.h"
#include "enemies/chasers/RavenAttack.h"
#include "enemies/chasers/SoldierBackPost.h"
#include "enemies/chasers/Squawker.h"
#include "enemies/chasers/SummonedEnemy.h"
#include "platform/core/Reflection.h"

namespace bh {

// Has to run before anything looks these types up by name. A further type needs its include and an
// Add line here; changing a string changes the name under which the type is found.
void RegisterChaserComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<CallPoliceController>("CallPoliceController");
  r.Add<DoctorTalkController>("DoctorTalkController");
  r.Add<EagleAttack>("EagleAttack");
  r.Add<EnemyWallClim>("EnemyWallClim");
  r.Add<EngineerSummon>("EngineerSummon");
  r.Add<PoliceTrackingPlayer>("PoliceTrackingPlayer");
  r.Add<RavenAttack>("RavenAttack");
  r.Add<SoldierBackPost>("SoldierBackPost");
  r.Add<Squawker>("Squawker");
  r.Add<SummonedEnemy>("SummonedEnemy");
}

}  // namespace bh
