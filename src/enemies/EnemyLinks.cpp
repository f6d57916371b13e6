/*
 * Null-tolerant helpers through which enemies read the run state and add to counters on components
 * known only by field name.
 */
#include "enemies/EnemyLinks.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "player/ComponentLink.h"
#include "player/PlayerCondition.h"

namespace bh::enemy {

PlayerCondition* ConditionOn(const GameObject* g) { return g ? g->GetComponent<PlayerCondition>() : nullptr; }

bool IsTimeStop(const PlayerCondition* pc) noexcept {
  return pc && (pc->isRocketReady || pc->isRocket || pc->isPose);
}

bool IsAimOrFly(const PlayerCondition* pc) noexcept { return pc && (pc->isRocketReady || pc->isRocket); }

bool AddIntField(Component* c, const char* field, int delta) {
  if (!c) return false;
  auto v = link::Get(c, field);
  // A missing or non-numeric field is left untouched and reported as false.
  if (!v || !v->is_number()) return false;
  // A fractional value loses its fraction before the sum: 2.7 plus 5 stores 7.
  return link::Set(c, field, v->get<int>() + delta);
}

void AddOtherBouns(Component* scoreManager, int points) {
  if (!AddIntField(scoreManager, "otherBouns", points))
    Log::Warning("enemy score: no ScoreManager.otherBouns on the stage root, " + std::to_string(points) +
                 " points not counted");
}

}  // namespace bh::enemy
