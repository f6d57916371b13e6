/*
 * Sets `isBoss` once the player is level with or above this object; dropping below again does not
 * clear it here.
 */
#include "stage/BossStop.h"

#include "player/PlayerCondition.h"
#include "stage/StageContext.h"

namespace bh {

void BossStop::Update() {
  PlayerCondition* pc = PlayerCondition::OfPiece(gameObject());
  if (!pc) return;
  const GameObject* player = stage::PlayerOf(*pc);
  if (player && player->transform().position().y >= transform().position().y) pc->isBoss = true;
}

}  // namespace bh
