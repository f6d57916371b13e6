// The headless runner on "sandbox-goal": two scripted pulls climb through the items and
// the checkpoint to the goal gate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/HeadlessRunner.h"
#include "common/PlayerDatabase.h"
#include "common/TestWorld.h"
#include "platform/core/World.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"
#include "stage/MissionManager.h"
#include "stage/ScoreManager.h"

namespace bh::test {

TEST(SandboxGoalRun, ScriptedClimbCollectsAndReachesTheGoal) {
  TempDir dir;
  ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1);
  RunOptions o;
  o.scene = "sandbox-goal";
  o.frames = 400;
  o.inputFile = (std::filesystem::path(BH_TEST_DIR) / "fixtures" / "input" / "sandbox_goal_climb.json").string();
  o.dumpFile = (dir.path() / "dump.json").string();
  o.dataDir = dir.path() / "data";
  long long goalFrame = -1, poseFrame = -1;
  int goalsSeen = 0;
  bool lastGoal = false;
  o.afterFrame = [&](World& w, long long frame) {
    // A direct run starts at stage 1-1, which files no stars; play stage 2-3 instead.
    if (MainStatusManager* m = MainStatusManager::Instance; m && m->stage == 1) {
      m->chapter = 2;
      m->stage = 3;
    }
    auto* pc = w.Find("GameManager")->GetComponent<PlayerCondition>();
    if (pc->isGoal && !lastGoal) {
      ++goalsSeen;
      goalFrame = frame;
    }
    lastGoal = pc->isGoal;
    if (pc->isPose && poseFrame < 0) poseFrame = frame;
  };
  ASSERT_EQ(RunHeadless(o), 0);
  ::unsetenv("BRINDLEHOP_CONTENT");
  EXPECT_EQ(goalsSeen, 1);
  // The gate fires in the physics step; the run state pauses in that frame's Update at the latest the next.
  EXPECT_GE(poseFrame, goalFrame);
  EXPECT_LE(poseFrame, goalFrame + 1);

  std::ifstream in(o.dumpFile);
  const auto dump = nlohmann::json::parse(in);
  nlohmann::json pc, missions, score;
  for (const auto& s : dump["scenes"])
    for (const auto& obj : s["objects"])
      for (const auto& c : obj["components"]) {
        if (c["type"] == "PlayerCondition") pc = c["fields"];
        if (c["type"] == "MissionManager") missions = c["fields"];
        if (c["type"] == "ScoreManager") score = c["fields"];
      }
  EXPECT_EQ(pc["coin"], 5);
  EXPECT_GE(pc["gem"].get<int>(), 1);  // the picked gem, plus those the database adds for new stars
  EXPECT_EQ(pc["health"], 3);
  EXPECT_TRUE(pc["isGoal"].get<bool>());
  EXPECT_EQ(score["totalPoint"], 5 * 50 + pc["gem"].get<int>() * 100);
  EXPECT_EQ(missions["coinNumber"], 5);
  EXPECT_EQ(missions["getCoinNumber"], 5);
  EXPECT_TRUE(missions["mission_1"].get<bool>());
  EXPECT_TRUE(missions["mission_2"].get<bool>());

  // The clear report reached the player database.
  const auto players = PlayersIn(o.dataDir);
  ASSERT_TRUE(players.is_object() && players.size() == 1u) << players.dump();
  const auto& stars = players.begin().value()["ClearStar"]["2"]["3"];
  ASSERT_TRUE(stars.is_object()) << players.dump();
  int earned = 0;
  for (const auto& [k, v] : stars.items()) earned += v.is_boolean() && v.get<bool>() ? 1 : 0;
  EXPECT_EQ(earned, 3) << stars.dump();
}

}  // namespace bh::test
