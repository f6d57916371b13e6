/*
 * Rebuilds the total from the run state's counts every frame.
 */
#include "stage/ScoreManager.h"

#include "player/PlayerCondition.h"

namespace bh {

void ScoreManager::Update() { Recount(); }

void ScoreManager::Recount() {
  const PlayerCondition* pc = GetComponent<PlayerCondition>();
  const int coin = pc ? pc->coin : 0, gem = pc ? pc->gem : 0;
  // Recomputed, not accumulated, so repeated calls are harmless: 3 coins, 2 gems and 30 extra give
  // 150 + 200 + 30 = 380 with the default values.
  totalPoint = coin * coinBouns + gem * gemBouns + otherBouns;
}

void ScoreManager::Reflect(TypeBuilder<ScoreManager>& b) {
  b.Field("coinBouns", &ScoreManager::coinBouns)
      .Field("gemBouns", &ScoreManager::gemBouns)
      .Field("otherBouns", &ScoreManager::otherBouns)
      .Field("totalPoint", &ScoreManager::totalPoint);
}

}  // namespace bh
