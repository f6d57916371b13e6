#include "stage/MissionManager.h"

#include "platform/core/World.h"
#include "stage/ItemAct_Coin.h"
#include "stage/StageContext.h"

namespace bh {

// Counted on the first frame, after every component has started: a generated stage (the
// tower) places its coins and enemies when it starts, and its missions must see them.
void MissionManager::Count() {
  counted_ = true;
  int enemies = 0;
  world().ForEachObject([&](GameObject& g) {
    if (!g.activeInHierarchy()) return;
    for (auto& c : g.components())
      if (c->TypeName() == "EnemyStatus") ++enemies;
  });
  enemyNumber = enemies;
  coinNumber = static_cast<int>(world().FindObjectsOfType<ItemAct_Coin>().size());
  if (stage::IsEasyMode(world())) stageClear = getAllCoin = killAllEnemy = false;
}

void MissionManager::Update() {
  if (!counted_) Count();
  if (getAllCoin && getCoinNumber >= coinNumber) {
    getAllCoin = false;
    mission_2 = true;
  }
  if (killAllEnemy && killEnemyNumber >= enemyNumber) {
    killAllEnemy = false;
    mission_3 = true;
  }
}

void MissionManager::Reflect(TypeBuilder<MissionManager>& b) {
  b.Field("stageClear", &MissionManager::stageClear)
      .Field("getAllCoin", &MissionManager::getAllCoin)
      .Field("killAllEnemy", &MissionManager::killAllEnemy)
      .Field("mission_1", &MissionManager::mission_1)
      .Field("mission_2", &MissionManager::mission_2)
      .Field("mission_3", &MissionManager::mission_3)
      .Field("killEnemyNumber", &MissionManager::killEnemyNumber)
      .Field("getCoinNumber", &MissionManager::getCoinNumber)
      .Field("enemyNumber", &MissionManager::enemyNumber)
      .Field("coinNumber", &MissionManager::coinNumber);
}

}  // namespace bh
