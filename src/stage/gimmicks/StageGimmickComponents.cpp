/*
 * Adds the enemy registry and the gimmick components to the shared type registry, each under a
 * string equal to its class name.
 */
#include "stage/gimmicks/StageGimmickComponents.h"

#include "platform/core/Reflection.h"
#include "stage/gimmicks/Auto_Gate.h"
#include "stage/gimmicks/BomChest.h"
#include "stage/gimmicks/BounusBlock.h"
#include "stage/gimmicks/BreakBox.h"
#include "stage/gimmicks/EnemyManager.h"
#include "stage/gimmicks/KagamiSwitch.h"
#include "stage/gimmicks/Nomal_switch.h"
#include "stage/gimmicks/StageEffect.h"
#include "stage/gimmicks/StageTrap.h"
#include "stage/gimmicks/TileEffect.h"
#include "stage/gimmicks/Trap_turn.h"

namespace bh {

// The names are written by hand, not derived from the types, so renaming a class leaves its
// registered name unchanged. A new gimmick needs its header and an Add here.
void RegisterStageGimmickComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<EnemyManager>("EnemyManager");
  r.Add<StageTrap>("StageTrap");
  r.Add<Trap_turn>("Trap_turn");
  r.Add<StageEffect>("StageEffect");
  r.Add<TileEffect>("TileEffect");
  r.Add<BreakBox>("BreakBox");
  r.Add<KagamiSwitch>("KagamiSwitch");
  r.Add<Nomal_switch>("Nomal_switch");
  r.Add<Auto_Gate>("Auto_Gate");
  r.Add<BounusBlock>("BounusBlock");
  r.Add<BomChest>("BomChest");
}

}  // namespace bh
