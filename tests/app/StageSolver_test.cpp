// The solver clears small stages within a fixed budget, through touches alone: a generated
// climb, and a boss arena it must fight (for all three missions too: launches straight at the
// boss never fetch the ledges' coins, so the search over launch choices has to back up); the
// script it keeps, run again by the headless runner, reaches the goal.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/HeadlessRunner.h"
#include "app/StageSolver.h"
#include "common/TestWorld.h"
#include "platform/core/World.h"
#include "player/PlayerCondition.h"

namespace bh::test {
namespace {

struct Case {
  const char* fixture;
  std::uint64_t seed;
  long long maxFrames;
  bool boss;
  bool allMissions = false;
};

TEST(StageSolver, ClearsASmallStageAndItsScriptReplaysToTheGoal) {
  ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1);
  for (const Case c : {Case{"tower/small-stage.json", 3, 1500, false}, Case{"bosses/boss-room.json", 1, 6000, true},
                       Case{"bosses/boss-room.json", 1, 6000, true, true}}) {
    SCOPED_TRACE(std::string(c.fixture) + (c.allMissions ? " all missions" : ""));
    TempDir dir;
    SolveOptions s;
    s.scene = std::string(BH_TEST_DIR) + "/fixtures/" + c.fixture;
    s.seed = c.seed;
    s.budgetSeconds = 30;
    s.maxFrames = c.maxFrames;
    s.allMissions = c.allMissions;
    s.dataDir = dir.path() / "search";
    const SolveResult r = SolveStage(s);
    ASSERT_TRUE(r.cleared) << "reached " << r.reachedY << " of " << r.goalY << ", boss hp " << r.bossHp << " in " << r.attempts
                           << " attempts";
    EXPECT_GE(r.missions, c.allMissions ? 3 : 1);
    if (c.allMissions) {
      EXPECT_GT(r.attempts, 1);
    }
    EXPECT_GT(r.launches, 0);
    EXPECT_EQ(r.boss, c.boss);
    EXPECT_LT(r.bossHp, 1.0f);

    RunOptions o;
    o.scene = s.scene;
    o.seed = s.seed;
    o.frames = r.frames;
    o.inputJson = r.script;
    o.dumpFile = "";
    o.dataDir = dir.path() / "replay";
    bool goal = false;
    o.atEnd = [&](World& w) { goal = w.FindObjectOfType<PlayerCondition>()->isGoal; };
    ASSERT_EQ(RunHeadless(o), 0);
    EXPECT_TRUE(goal);
  }
  ::unsetenv("BRINDLEHOP_CONTENT");
}

}  // namespace
}  // namespace bh::test
