/*
 * Gathers what the act components need to decide whether they may act. Start caches the
 * references, Stopped and Hp read them each time they are called. A derived class that overrides
 * Start must call this one, or the stop flags are never seen.
 */
#include "enemies/acts/EnemyActBase.h"

#include "enemies/EnemyAttack.h"
#include "enemies/EnemyMove.h"
#include "enemies/EnemyStatus.h"
#include "enemies/acts/ActSupport.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "player/PlayerCondition.h"

namespace bh {

void EnemyActBase::Start() {
  // findRootByName_ is read here once, so it must be set before Start.
  pc_.Reset(findRootByName_ ? acts::GameManagerCondition(world()) : PlayerCondition::OfPiece(gameObject()));
  if (!pc_)
    Log::Error(std::string(TypeName()) + " on \"" + gameObject().Path() +
               "\": no PlayerCondition on the stage root; it acts as if the stage never stops");
  anim_.Reset(gameObject().GetComponent<Animator>());
  move_.Reset(gameObject().GetComponent<EnemyMove>());
  attack_.Reset(gameObject().GetComponent<EnemyAttack>());
}

bool EnemyActBase::Stopped() const noexcept {
  if (pc_ && pc_->IsTimeStop()) return true;
  const EnemyMove* m = move_.get();
  const EnemyAttack* a = attack_.get();
  return (m && m->moveStop) || (a && a->attackStop);
}

float EnemyActBase::Hp() const {
  if (EnemyStatus* s = status_.get()) return s->nowhp;
  status_.Reset(gameObject().GetComponent<EnemyStatus>());
  // An enemy without EnemyStatus gets the fallback of 1 and so passes the acts' hit point checks.
  return acts::NowHp(gameObject());
}

Vec2 EnemyActBase::Pos2() const {
  const Vec3 p = transform().position();
  return {p.x, p.y};
}

}  // namespace bh
