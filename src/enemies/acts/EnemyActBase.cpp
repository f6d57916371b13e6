#include "enemies/acts/EnemyActBase.h"

#include "enemies/EnemyLinks.h"
#include "enemies/EnemyStatus.h"
#include "enemies/acts/ActSupport.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "player/PlayerCondition.h"

namespace bh {

void EnemyActBase::Start() {
  pc_.Reset(findRootByName_ ? acts::GameManagerCondition(world()) : acts::StageCondition(gameObject()));
  if (!pc_)
    Log::Error(std::string(TypeName()) + " on \"" + gameObject().Path() +
               "\": no PlayerCondition on the stage root; it acts as if the stage never stops");
  anim_.Reset(gameObject().GetComponent<Animator>());
}

bool EnemyActBase::TimeStop() const noexcept { return enemy::IsTimeStop(pc_.get()); }

float EnemyActBase::Hp() const {
  if (EnemyStatus* s = status_.get()) return s->nowhp;
  status_.Reset(gameObject().GetComponent<EnemyStatus>());
  return acts::NowHp(gameObject());
}

Vec2 EnemyActBase::Pos2() const {
  const Vec3 p = transform().position();
  return {p.x, p.y};
}

}  // namespace bh
