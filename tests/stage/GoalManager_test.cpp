/*
 * Checks the gates of a stage: the goal, the checkpoint and the safe gate. A gate is assembled
 * from child objects, stepped so that its component can start, and then touched by the player. The
 * results are read from the player, the missions, the stage records and the gate's own parts. The
 * goal and the checkpoint work once, while the safe gate reacts each time the player enters or
 * leaves.
 */
#include "stage/GoalManager.h"

#include "stage/MidPointManager.h"
#include "stage/SafeGateManager.h"
#include "common/StageFixture.h"

namespace bh::test {

class Gates : public StageTest {
 protected:
  GoalManager& MakeGoal(bool boss = false) {
    // The gate stays inactive while it is put together, so the goal does not start before its
    // Ground child and the Boss reference are in place.
    GameObject& gate = InactiveObject("Goal", gm);  // child 3 of GameManager
    gate.AddComponent<BoxCollider2D>();
    world().CreateObject("Ground", &gate);
    auto& goal = gate.AddComponent<GoalManager>();
    if (boss) goal.Boss.Reset(&world().CreateObject("Boss"));
    gate.SetActive(true);
    return goal;
  }
};

TEST_F(Gates, GoalReportsOnce) {
  BuildStage();
  missions->stageClear = true;
  auto& goal = MakeGoal();
  Step(3);
  ASSERT_TRUE(goal.ground);
  EXPECT_FALSE(goal.ground->activeSelf());
  Touch(goal);
  // The second touch must change nothing: one record is stored, not two.
  Touch(goal);
  EXPECT_TRUE(pc->isGoal);
  EXPECT_TRUE(missions->mission_1);
  EXPECT_TRUE(goal.ground->activeSelf());
  // With its collider switched off the gate can no longer be triggered, which backs up the single
  // report.
  EXPECT_FALSE(goal.tcol->enabled());
  ASSERT_EQ(records->stars.size(), 1u);
  EXPECT_EQ(records->stars[0].chapter, 2);
  EXPECT_TRUE(records->stars[0].s1);
}

TEST_F(Gates, BossStageGateNeverReports) {
  BuildStage();
  missions->stageClear = true;
  auto& goal = MakeGoal(/*boss=*/true);
  Step(3);
  EXPECT_TRUE(goal.isBoss);
  Touch(goal);
  EXPECT_FALSE(pc->isGoal);
  EXPECT_FALSE(missions->mission_1);
  EXPECT_TRUE(records->stars.empty());
  // A boss gate still raises its ground behind the player; only the clear and the record are held
  // back.
  EXPECT_TRUE(goal.ground->activeSelf());
}

TEST_F(Gates, OtherCollidersAreIgnored) {
  BuildStage();
  auto& goal = MakeGoal();
  Step(3);
  GameObject& enemy = world().CreateObject("Enemy");
  enemy.SetTag("Enemy");
  // The handler is called directly with a collider tagged Enemy. The collider staying enabled
  // shows that the gate can still be used by the player.
  goal.OnTriggerEnter2D(enemy.AddComponent<BoxCollider2D>());
  EXPECT_FALSE(pc->isGoal);
  EXPECT_TRUE(goal.tcol->enabled());
}

TEST_F(Gates, CheckpointPassesOnceAndSafeGateFollowsThePlayer) {
  BuildStage();
  GameObject& mid = Piece("MidPoint");
  mid.AddComponent<BoxCollider2D>();
  GameObject& midGround = world().CreateObject("Ground", &mid);
  // The ground is hidden beforehand, so finding it active later shows that the touch did it.
  midGround.SetActive(false);
  world().CreateObject("Gate", &mid).AddComponent<SpriteRenderer>();
  auto& cp = mid.AddComponent<MidPointManager>();
  cp.passMat.name = "passed";
  GameObject& safe = Piece("SafeGate");
  GameObject& safeGround = world().CreateObject("Ground", &safe);
  GameObject& safeGate = world().CreateObject("Gate", &safe);
  auto& sg = safe.AddComponent<SafeGateManager>();
  Step();
  Touch(cp);
  EXPECT_TRUE(cp.Passed);
  EXPECT_TRUE(midGround.activeSelf());
  EXPECT_EQ(cp.gateSp->material.name, "passed");
  EXPECT_FALSE(cp.tcol->enabled());
  // Both parts are turned off by hand so that the touch has to bring them back. Leaving hides them
  // again, unlike the checkpoint, which stays passed.
  safeGround.SetActive(false);
  safeGate.SetActive(false);
  Touch(sg);
  EXPECT_TRUE(safeGround.activeSelf() && safeGate.activeSelf());
  sg.OnTriggerExit2D(*playerCollider);
  EXPECT_FALSE(safeGround.activeSelf() || safeGate.activeSelf());
}

}  // namespace bh::test
