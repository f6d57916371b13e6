#pragma once
// The stage's three missions on "GameManager": reach the goal, collect every coin, defeat
// every enemy. Counts what the stage holds on its first frame; a mission once fulfilled stays so.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class MissionManager : public Component {
 public:
  bool stageClear = false;
  bool getAllCoin = false;
  bool killAllEnemy = false;
  bool mission_1 = false, mission_2 = false, mission_3 = false;
  int killEnemyNumber = 0;
  int getCoinNumber = 0;
  int enemyNumber = 0;
  int coinNumber = 0;

  void Update() override;
  static void Reflect(TypeBuilder<MissionManager>& b);

 private:
  void Count();
  bool counted_ = false;
};

}  // namespace bh
