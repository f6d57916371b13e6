#include "stage/MissionManager.h"

#include "stage/ItemActBace.h"
#include "stage/ItemAct_Coin.h"
#include "common/StageFixture.h"

namespace bh::test {

class Missions : public StageTest {
 protected:
  void Coins(int n) {
    for (int i = 0; i < n; ++i) {
      GameObject& c = Piece("Coin" + std::to_string(i), {static_cast<float>(i), 5, 0});
      c.AddComponent<ItemActBace>();
      c.AddComponent<ItemAct_Coin>();
    }
  }
};

TEST_F(Missions, CountTheStageAndFulfilOnce) {
  BuildStage();
  missions->getAllCoin = missions->killAllEnemy = true;
  Coins(3);
  Step();
  EXPECT_EQ(missions->coinNumber, 3);
  EXPECT_EQ(missions->enemyNumber, 0);
  EXPECT_TRUE(missions->mission_3);  // no enemies to defeat
  missions->getCoinNumber = 2;
  Step();
  EXPECT_FALSE(missions->mission_2);
  ++missions->getCoinNumber;
  Step();
  EXPECT_TRUE(missions->mission_2);
  EXPECT_FALSE(missions->getAllCoin);
  missions->getCoinNumber = 0;
  pc->isDeath = true;
  Step();
  EXPECT_TRUE(missions->mission_2);
}

TEST_F(Missions, EasyModeHasNone) {
  BuildStage({.easyMode = true});
  missions->stageClear = missions->getAllCoin = missions->killAllEnemy = true;
  Coins(1);
  Step();
  missions->getCoinNumber = 1;
  Step(2);
  EXPECT_FALSE(missions->stageClear || missions->getAllCoin || missions->killAllEnemy);
  EXPECT_FALSE(missions->mission_1 || missions->mission_2 || missions->mission_3);
}

}  // namespace bh::test
