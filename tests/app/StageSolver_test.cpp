// The solver clears a small generated stage within a fixed budget, through touches alone:
// the script it keeps, run again by the headless runner, reaches the goal.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/HeadlessRunner.h"
#include "app/StageSolver.h"
#include "common/TestWorld.h"
#include "platform/core/World.h"
#include "player/PlayerCondition.h"

namespace bh::test {

TEST(StageSolver, ClearsASmallStageAndItsScriptReplaysToTheGoal) {
  TempDir dir;
  ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1);
  SolveOptions s;
  s.scene = std::string(BH_TEST_DIR) + "/fixtures/tower/small-stage.json";
  s.seed = 3;
  s.budgetSeconds = 30;
  s.maxFrames = 1500;
  s.dataDir = dir.path() / "search";
  const SolveResult r = SolveStage(s);
  ASSERT_TRUE(r.cleared) << "reached " << r.reachedY << " of " << r.goalY << " in " << r.attempts << " attempts";
  EXPECT_GE(r.missions, 1);
  EXPECT_GT(r.launches, 0);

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
  ::unsetenv("BRINDLEHOP_CONTENT");
  EXPECT_TRUE(goal);
}

}  // namespace bh::test
