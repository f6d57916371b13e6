/*
 * Enters the player's component types in the shared TypeRegistry, each under a string equal to its
 * class name. Nothing is created here. The type given to Add and the string beside it are
 * separate, so a renamed class needs both changed.
 */
#include "player/PlayerComponents.h"

#include "platform/core/Reflection.h"
#include "player/DamageCollider.h"
#include "player/KnockBack.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCollisionDetection_Tate.h"
#include "player/PlayerCondition.h"
#include "player/PlayerEffects_Tate.h"
#include "player/PlayerGround.h"
#include "player/RocketAction_Tate.h"
#include "player/RocketButton.h"
#include "player/RocketButtonArrow.h"
#include "player/RocketController_Tate.h"
#include "player/RocketLine_Tate.h"
#include "player/TateMain.h"

namespace bh {

void RegisterPlayerComponents() {
  // Must stay a reference: plain auto would copy the registry, if it can be copied, and the
  // additions below would be lost with the copy.
  auto& r = TypeRegistry::Get();
  r.Add<MainStatusManager>("MainStatusManager");
  r.Add<PlayerCondition>("PlayerCondition");
  r.Add<TateMain>("TateMain");
  r.Add<RocketAction_Tate>("RocketAction_Tate");
  r.Add<RocketLine_Tate>("RocketLine_Tate");
  r.Add<RocketButton>("RocketButton");
  r.Add<RocketButtonArrow>("RocketButtonArrow");
  r.Add<RocketController_Tate>("RocketController_Tate");
  r.Add<PlayerCollisionDetection_Tate>("PlayerCollisionDetection_Tate");
  r.Add<PlayerGround>("PlayerGround");
  r.Add<PlayerEffects_Tate>("PlayerEffects_Tate");
  r.Add<KnockBack>("KnockBack");
  r.Add<DamageCollider>("DamageCollider");
}

}  // namespace bh
