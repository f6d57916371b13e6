/*
 * Runs a one-time summon in two stages. Update looks ahead and, on a hit, halts the engineer and
 * starts the "SummonEnemy" animation; SummonBigboy, the animation's cue, creates the enemy, hands
 * it to the registry and lets the engineer move and shoot. `summonEnemy` covers the time between
 * the two stages and `summoned_` the time after, and either one keeps Update from starting another
 * summon.
 */
#include "enemies/chasers/EngineerSummon.h"

#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "enemies/SightRay.h"
#include "enemies/chasers/SummonedEnemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "player/ComponentLink.h"
#include "player/PlayerCondition.h"
#include "stage/gimmicks/EnemyManager.h"

namespace bh {

void EngineerSummon::Start() {
  move_.Reset(GetComponent<EnemyMove>());
  attack_.Reset(GetComponent<EnemyAttack>());
  destroy_.Reset(GetComponent<EnemyDestroy>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
  if (!cyberGunShot) cyberGunShot.Reset(link::On(&gameObject(), "CyberGunShot"));
  SetGunStop(true);
  // A placed engineer is not handed the registry (only a spawned boss is): it finds the one
  // on its stage root.
  if (!enemyManager)
    if (GameObject* root = PlayerCondition::StageRootOf(gameObject())) enemyManager.Reset(root->GetComponent<EnemyManager>());
}

void EngineerSummon::SetEnemyManager(EnemyManager* m) { enemyManager.Reset(m); }

void EngineerSummon::SetGunStop(bool stop) {
  // The flag is set by name on a plain Component, so the gun's class need not be known here;
  // without a gun the call does nothing.
  if (Component* gun = cyberGunShot.get()) link::Set(gun, "stopGunShot", stop);
}

void EngineerSummon::Update() {
  if (summonEnemy || summoned_ || sight::TimeStop(pc_.get())) return;
  // An engineer that is dying, or whose attack is stopped, does not begin a summon.
  if ((destroy_ && destroy_->startDestroy) || (attack_ && attack_->attackStop)) return;
  viewVec = {sight::Facing(gameObject()), 0};
  const Vec3 p = transform().position();
  // Only whether the ray hit counts, not what it hit, so `groundMask` must hold just the layers
  // that may set off the summon.
  if (!Physics2D::Raycast({p.x, p.y}, viewVec, viewLength, groundMask)) return;
  if (EnemyMove* m = move_.get()) m->horStop = true;
  summonEnemy = true;
  sight::SetAnimBool(gameObject(), "SummonEnemy", true);
}

void EngineerSummon::SummonBigboy() {
  if (summoned_) return;
  // Set before the creation, so a repeated cue does nothing and a failed attempt is not tried
  // again.
  summoned_ = true;
  const float facing = sight::Facing(gameObject());
  const Vec3 p = transform().position();
  // Placed ahead of the engineer under the same parent: from x = 20 with a facing of -1, the
  // default offset gives x = 11.68.
  GameObject* summoned = world().Instantiate(world().LoadTemplate(bigboyTemplate.name),
                                             {p.x + summonOffset * facing, p.y, 0}, {0, 0, 0}, gameObject().parent());
  if (!summoned) {
    Log::Error("EngineerSummon on \"" + gameObject().Path() + "\": the summoned enemy \"" + bigboyTemplate.name +
               "\" could not be created");
  } else {
    bigboyInstance.Reset(summoned);
    if (EnemyManager* m = enemyManager.get()) m->SetInstantiateEnemy(summoned, nullptr);
    else Log::Warning("EngineerSummon on \"" + gameObject().Path() + "\": no registry; the summoned enemy is not registered");
    if (auto* s = summoned->GetComponent<SummonedEnemy>()) s->StartSummonAnime(facing);
  }
  // Reached after a failed creation too; otherwise the engineer would stay halted with its gun
  // switched off.
  if (EnemyMove* m = move_.get()) m->horStop = false;
  SetGunStop(false);
  summonEnemy = false;
  sight::SetAnimBool(gameObject(), "SummonEnemy", false);
}

void EngineerSummon::Reflect(TypeBuilder<EngineerSummon>& b) {
  b.Field("groundMask", &EngineerSummon::groundMask)
      .Field("bigboyTemplate", &EngineerSummon::bigboyTemplate)
      .Field("enemyManager", &EngineerSummon::enemyManager)
      .Field("bigboyInstance", &EngineerSummon::bigboyInstance)
      .Field("summonEnemy", &EngineerSummon::summonEnemy)
      .Field("viewVec", &EngineerSummon::viewVec)
      .Field("viewLength", &EngineerSummon::viewLength)
      .Field("summonOffset", &EngineerSummon::summonOffset)
      .Operation("SummonBigboy", &EngineerSummon::SummonBigboy);
}

}  // namespace bh
