/*
 * Looks up the stage's run state once at start and keeps it for condition().
 */
#include "enemies/EnemyAttack.h"

#include "platform/core/GameObject.h"
#include "player/PlayerCondition.h"

namespace bh {

void EnemyAttack::Start() { pc_.Reset(PlayerCondition::OfPiece(gameObject())); }

}  // namespace bh
