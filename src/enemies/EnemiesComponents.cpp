/*
 * Enters the shared enemy components in the type registry under their names, then has the shooter
 * components registered as well. One call to RegisterEnemiesComponents therefore covers both
 * groups.
 */
#include "enemies/EnemiesComponents.h"

#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyFlipAnime.h"
#include "enemies/EnemyMove.h"
#include "enemies/EnemyStatus.h"
#include "enemies/GravityChanger.h"
#include "enemies/TrackingPlayer.h"
#include "enemies/shooters/ShooterComponents.h"
#include "platform/core/Reflection.h"

namespace bh {

void RegisterEnemiesComponents() {
  auto& r = TypeRegistry::Get();
  // The string is the name content uses for the component, so it has to stay in step with the
  // templates.
  r.Add<EnemyStatus>("EnemyStatus");
  r.Add<EnemyMove>("EnemyMove");
  r.Add<EnemyAttack>("EnemyAttack");
  r.Add<EnemyDestroy>("EnemyDestroy");
  r.Add<EnemyFlipAnime>("EnemyFlipAnime");
  r.Add<TrackingPlayer>("TrackingPlayer");
  r.Add<GravityChanger>("GravityChanger");
  RegisterShooterComponents();
}

}  // namespace bh
