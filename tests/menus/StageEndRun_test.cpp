// Scripted headless runs of "sandbox-goal" through its end windows, touches only: a clear
// taps through the rank lists and the result window to the menu; a death by the stage clock
// taps retry on the miss window and plays the stage again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/HeadlessRunner.h"
#include "common/PlayerDatabase.h"
#include "common/TestWorld.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace bh::test {

namespace {

struct ScriptedRun {
  std::vector<std::string> scenes;  ///< the loaded scenes at the end
  nlohmann::json player;            ///< the one player record
};

ScriptedRun RunScript(const char* input, long long frames) {
  TempDir dir;
  ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1);
  RunOptions o;
  o.scene = "sandbox-goal";
  o.frames = frames;
  o.inputFile = (std::filesystem::path(BH_TEST_DIR) / "fixtures" / "input" / input).string();
  o.dumpFile = (dir.path() / "dump.json").string();
  o.dataDir = dir.path() / "data";
  EXPECT_EQ(RunHeadless(o), 0);
  ::unsetenv("BRINDLEHOP_CONTENT");
  ScriptedRun r;
  std::ifstream in(o.dumpFile);
  const auto dump = nlohmann::json::parse(in);
  for (const auto& s : dump["scenes"]) r.scenes.push_back(s["name"]);
  const auto players = PlayersIn(o.dataDir);
  if (players.is_object() && players.size() == 1u) r.player = players.begin().value();
  return r;
}

}  // namespace

TEST(StageEndRun, ClearTapsThroughRankListsAndResultToTheMenu) {
  const ScriptedRun r = RunScript("sandbox_goal_clear_to_menu.json", 420);
  EXPECT_EQ(r.scenes, (std::vector<std::string>{"DontDestroyOnLoad", "UI"}));
  ASSERT_TRUE(r.player.is_object());
  // The run's diamonds (the picked gem and those of the new stars) are banked; its 950 points
  // earn no life.
  EXPECT_EQ(r.player["gem"], 7);
  EXPECT_EQ(r.player["life"], 10);
}

TEST(StageEndRun, DeathByTheClockThenRetryPlaysTheStageAgainForOneLife) {
  const ScriptedRun r = RunScript("sandbox_goal_death_retry.json", 10900);
  EXPECT_EQ(r.scenes, (std::vector<std::string>{"DontDestroyOnLoad", "sandbox-goal"}));
  ASSERT_TRUE(r.player.is_object());
  EXPECT_EQ(r.player["life"], 9);
}

}  // namespace bh::test
