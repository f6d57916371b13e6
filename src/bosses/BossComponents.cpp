/*
 * Adds the boss component types to the shared TypeRegistry, each under its class name, covering
 * both the fighting boss and the aura boss. The full headers are needed because Add is
 * instantiated with each concrete type. BossAttack itself is not added: its fields reach the five
 * attack kinds through ReflectBase.
 */
#include "bosses/BossComponents.h"

#include "bosses/BossAttackColliderOnOff.h"
#include "bosses/BossAttackController.h"
#include "bosses/BossBullet.h"
#include "bosses/BossChargeAttack.h"
#include "bosses/BossJumpKickAttack.h"
#include "bosses/BossKickAttack.h"
#include "bosses/BossPunchAttack.h"
#include "bosses/BossShotAttack.h"
#include "bosses/BossSoundCue.h"
#include "bosses/aura/LouisAreaField.h"
#include "bosses/aura/LouisAttack.h"
#include "bosses/aura/LouisAura.h"
#include "bosses/aura/LouisGuard.h"
#include "bosses/aura/LouisMove.h"
#include "bosses/aura/LouisTeleport.h"
#include "bosses/aura/LouisTracking.h"
#include "platform/core/Reflection.h"

namespace bh {

void RegisterBossComponents() {
  // A new boss component needs its own line here as well as its header above; the name string is
  // written by hand, so renaming a class does not change it.
  auto& r = TypeRegistry::Get();
  r.Add<BossAttackController>("BossAttackController");
  r.Add<BossPunchAttack>("BossPunchAttack");
  r.Add<BossKickAttack>("BossKickAttack");
  r.Add<BossShotAttack>("BossShotAttack");
  r.Add<BossChargeAttack>("BossChargeAttack");
  r.Add<BossJumpKickAttack>("BossJumpKickAttack");
  r.Add<BossAttackColliderOnOff>("BossAttackColliderOnOff");
  r.Add<BossBullet>("BossBullet");
  r.Add<BossSoundCue>("BossSoundCue");
  r.Add<LouisAreaField>("LouisAreaField");
  r.Add<LouisAttack>("LouisAttack");
  r.Add<LouisAura>("LouisAura");
  r.Add<LouisGuard>("LouisGuard");
  r.Add<LouisMove>("LouisMove");
  r.Add<LouisTeleport>("LouisTeleport");
  r.Add<LouisTracking>("LouisTracking");
}

}  // namespace bh
