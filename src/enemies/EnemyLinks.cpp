#include "enemies/EnemyLinks.h"

#include "platform/core/GameObject.h"
#include "player/PlayerCondition.h"

namespace bh::enemy {

PlayerCondition* ConditionOn(const GameObject* g) { return g ? g->GetComponent<PlayerCondition>() : nullptr; }

bool IsTimeStop(const PlayerCondition* pc) noexcept {
  return pc && (pc->isRocketReady || pc->isRocket || pc->isPose);
}

bool IsAimOrFly(const PlayerCondition* pc) noexcept { return pc && (pc->isRocketReady || pc->isRocket); }

}  // namespace bh::enemy
