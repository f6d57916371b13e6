#include "stage/MissionManager.h"

#include <string>
#include <vector>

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

// A stage that builds its pieces when it starts (a generated tower) has them counted: the
// missions count on the first frame, after every start. Held for the fixed tower and the
// last stage of every chapter (each a generated tower, with all of its chapter's lists).
TEST_F(Missions, CountWhatAGeneratedStagePlacesAtItsStart) {
  std::vector<std::string> scenes{"tower-fixed", "1-9", "2-9"};
  for (int chapter = 3; chapter <= 10; ++chapter)
    scenes.push_back((GameContent() / ("packages/stage/stage" + std::to_string(chapter)) / "scenes" /
                      (std::to_string(chapter) + "-9.json"))
                         .string());
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    MakeWorld(GameContent(), 42);
    world().LoadSceneNow(scene);
    Step();
    auto* m = world().Find("GameManager")->GetComponent<MissionManager>();
    ASSERT_TRUE(m);
    ASSERT_GT(world().Find("GameManager/Ground")->childCount(), 0);
    const int coins = static_cast<int>(world().FindObjectsOfType<ItemAct_Coin>().size());
    EXPECT_EQ(m->coinNumber, coins);
    EXPECT_EQ(m->mission_2, coins == 0);
    EXPECT_GT(m->enemyNumber, 0);
    EXPECT_FALSE(m->mission_3);
  }
}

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
