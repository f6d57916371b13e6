#include "bosses/BossComponents.h"

#include "bosses/BossAttackColliderOnOff.h"
#include "bosses/BossAttackController.h"
#include "bosses/BossBullet.h"
#include "bosses/BossChargeAttack.h"
#include "bosses/BossJumpKickAttack.h"
#include "bosses/BossKickAttack.h"
#include "bosses/BossPunchAttack.h"
#include "bosses/BossShotAttack.h"
#include "platform/core/Reflection.h"

namespace bh {

void RegisterBossComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<BossAttackController>("BossAttackController");
  r.Add<BossPunchAttack>("BossPunchAttack");
  r.Add<BossKickAttack>("BossKickAttack");
  r.Add<BossShotAttack>("BossShotAttack");
  r.Add<BossChargeAttack>("BossChargeAttack");
  r.Add<BossJumpKickAttack>("BossJumpKickAttack");
  r.Add<BossAttackColliderOnOff>("BossAttackColliderOnOff");
  r.Add<BossBullet>("BossBullet");
}

}  // namespace bh
