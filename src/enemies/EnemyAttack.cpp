#include "enemies/EnemyAttack.h"

#include "enemies/EnemyLinks.h"
#include "platform/core/GameObject.h"
#include "player/PlayerCondition.h"

namespace bh {

void EnemyAttack::Start() { pc_.Reset(enemy::ConditionOn(gameObject().Ancestor(2))); }

}  // namespace bh
