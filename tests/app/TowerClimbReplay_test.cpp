// The committed climb of "tower-fixed": a real stage built by the generator, played through
// the knob alone, from the floor to the goal that files the clear report.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/HeadlessRunner.h"
#include "common/PlayerDatabase.h"
#include "common/TestWorld.h"
#include "platform/core/World.h"
#include "player/PlayerCondition.h"
#include "stage/MissionManager.h"

namespace bh::test {

TEST(TowerClimbReplay, CollectsKillsTakesAHitAndFilesTheClear) {
  TempDir dir;
  ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1);
  const auto replays = std::filesystem::path(BH_TEST_DIR) / "fixtures" / "replays";
  RunOptions o;
  o.scene = "tower-fixed";
  o.seed = 42;
  o.frames = 660;
  o.inputFile = (replays / "tower-fixed.replay.json").string();
  o.dumpFile = "";
  o.dataDir = dir.path() / "data";
  int lowestHealth = 99, coins = 0, kills = 0, startHealth = -1;
  long long goalFrame = -1;
  bool died = false;
  o.afterFrame = [&](World& w, long long frame) {
    GameObject* gm = w.Find("GameManager");
    const auto* pc = gm->GetComponent<PlayerCondition>();
    if (startHealth < 0) startHealth = pc->health;
    lowestHealth = std::min(lowestHealth, pc->health);
    coins = pc->coin;
    kills = gm->GetComponent<MissionManager>()->killEnemyNumber;
    died = died || pc->isDeath;
    if (pc->isGoal && goalFrame < 0) goalFrame = frame;
  };
  ASSERT_EQ(RunHeadless(o), 0);
  ::unsetenv("BRINDLEHOP_CONTENT");
  EXPECT_GT(coins, 0);
  EXPECT_GE(kills, 1);
  EXPECT_LT(lowestHealth, startHealth) << "the climb takes a hit";
  EXPECT_FALSE(died);
  ASSERT_GE(goalFrame, 0) << "the climb reaches the goal";

  // The goal filed the clear: stage 2-8's stars are in the player database.
  const auto players = PlayersIn(o.dataDir);
  ASSERT_TRUE(players.is_object() && players.size() == 1u) << players.dump();
  EXPECT_TRUE(players.begin().value()["ClearStar"]["2"]["8"]["clearStar1"].get<bool>());
}

}  // namespace bh::test
