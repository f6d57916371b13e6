/*
 * Checks how enemies patrol, freeze, chase and fall, by spawning them in a stage and stepping
 * frames. Patrol state, gravity and the chase timer are read straight from the components between
 * steps. Where a limit is timed, large steps of 0.25 s make the frame that passes it countable by
 * hand. Walker and the chase test turn gravity off, so that falling does not mix with the motion
 * under test.
 */
#include "enemies/EnemyMove.h"

#include "common/StageFixture.h"
#include "enemies/GravityChanger.h"
#include "enemies/TrackingPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh::test {
namespace {

class EnemyMoveTest : public EnemyStageTest {
 protected:
  EnemyMove& Walker(Vec3 euler = {0, 0, 0}) {
    GameObject& g = Spawn("enemies/walker", {0, 5, 0}, euler);
    g.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    return *g.GetComponent<EnemyMove>();
  }
};

TEST_F(EnemyMoveTest, DefaultLegIsEightUnitsThenStandsMoreThanOneAndAHalfSeconds) {
  EnemyMove& m = Walker();
  m.moveDelta = 4.0f;
  m.moveSpeed = 10.0f;
  m.maxStopTime = 1.5f;
  const float dt = 0.25f;  // exact in binary: 2.5 units of counted distance per frame
  Step(1, dt);
  // The counters are zeroed after the first frame, so that frame 1 of the loop is the first one
  // counted.
  m.moveDistance = 0.0f;
  m.stopTime = 0.0f;
  int legEnd = -1, turn = -1;
  for (int f = 1; f <= 20 && turn < 0; ++f) {
    Step(1, dt);
    // Standing starts in the frame that ends the leg: stopTime is 0.25 in frame 4, 1.5 in frame 9
    // and 1.75 in frame 10, where the walker turns.
    if (legEnd < 0 && m.stopTime > 0.0f) legEnd = f;
    if (m.moveVec < 0.0f) turn = f;
  }
  EXPECT_EQ(legEnd, 4) << "10 > 8 after the fourth frame, 7.5 is not";
  EXPECT_EQ(turn, legEnd + 6) << "stopTime 1.5 is not enough, 1.75 is";
  EXPECT_EQ(m.moveDistance, 0.0f);
}

TEST_F(EnemyMoveTest, TimeStopFreezesTheBodyAndGravityComesBackInTwoSteps) {
  EnemyMove& m = Walker();
  Step(1);
  auto& rb = *m.GetComponent<Rigidbody2D>();
  // Differs from 0 and 1, so the values seen during the stop and in the first frame after it
  // cannot be taken for the restored one.
  m.originGravity = 3.0f;
  Aim(true);
  Step(1);
  EXPECT_EQ(rb.velocity(), Vec2(0, 0));
  EXPECT_EQ(rb.gravityScale(), 0.0f);
  const float counted = m.moveDistance;
  Step(10);
  EXPECT_EQ(m.moveDistance, counted);
  Aim(false);
  Step(1);
  EXPECT_EQ(rb.gravityScale(), 1.0f);
  Step(1);
  EXPECT_EQ(rb.gravityScale(), 3.0f);
}

TEST_F(EnemyMoveTest, OnlyExactlyNinetyOrTwoSeventyPatrolsVertically) {
  struct Case {
    float z;
    bool vertical;
  } cases[] = {{90.0f, true}, {270.0f, true}, {89.9f, false}, {0.0f, false}, {180.0f, false}};
  for (const Case& c : cases) {
    EnemyMove& m = Walker({0, 0, c.z});
    Step(1);
    EXPECT_EQ(m.moveVer, c.vertical) << c.z;
  }
}

TEST_F(EnemyMoveTest, ChaseLastsThreeSecondsAfterLastSightAndHopsEveryTwo) {
  GameObject& g = Spawn("enemies/chaser", {0, 5, 0});
  auto& rb = *g.GetComponent<Rigidbody2D>();
  rb.SetGravityScale(0.0f);
  Step(1);
  auto& t = *g.GetComponent<TrackingPlayer>();
  t.SetPlayer(player);
  player->transform().SetPosition(Vec3(-20, 5, 0));
  t.searchMask = 0;  // nothing to see: only the timer runs
  t.TrackingStart();
  EXPECT_TRUE(g.GetComponent<EnemyMove>()->instruction);
  const float dt = 0.25f;
  int hops = 0, end = -1;
  for (int f = 1; f <= 20 && end < 0; ++f) {
    Step(1, dt);
    // A hop shows as jumpStart with the timer back at zero. The first comes at 2 s, in frame 8;
    // the next would be due at 4 s, after the chase has ended.
    if (t.jumpStart && t.jumpTime == 0.0f) ++hops;
    if (!t.trackingPlayer) end = f;
    if (end < 0) {
      EXPECT_LT(rb.velocity().x, 0.0f) << "towards the player";
    }
  }
  EXPECT_EQ(end, 12) << "3 s of 0.25 s frames";
  EXPECT_EQ(hops, 1) << "one hop at 2 s";
  EXPECT_FALSE(g.GetComponent<EnemyMove>()->instruction);
  EXPECT_FALSE(g.GetComponent<Animator>()->GetBool("TrackingPlayer"));
}

TEST_F(EnemyMoveTest, WallCrawlerDropsWhenNoGroundIsWithinOneUnit) {
  GameObject& wall = world().CreateObject("Wall", gm);
  wall.SetTag("Ground");
  wall.SetLayer(7);
  wall.AddComponent<BoxCollider2D>().SetSize({0.4f, 2.0f});
  // The wall's near side is at x = 1.6 - 0.2 = 1.4, which is 0.4 from the crawler at x = 1.0 and
  // so within one unit; moved to x = 20, it is far out of reach.
  wall.transform().SetPosition(Vec3(1.6f, 5.0f, 0));
  GameObject& g = Spawn("enemies/crawler", {1.0f, 5.0f, 0}, {0, 0, 90});
  Step(1);
  auto& gc = *g.GetComponent<GravityChanger>();
  auto& m = *g.GetComponent<EnemyMove>();
  EXPECT_FALSE(gc.onGravity) << "the wall is right behind it";
  EXPECT_TRUE(m.moveVer);
  Step(5);
  EXPECT_FALSE(gc.onGravity);
  wall.transform().SetPosition(Vec3(20.0f, 5.0f, 0));
  Step(2);
  EXPECT_TRUE(gc.onGravity);
  EXPECT_FALSE(m.moveVer);
  EXPECT_FALSE(g.GetComponent<TrackingPlayer>()->moveVer);
  EXPECT_EQ(g.transform().eulerAngles().z, 0.0f);
  Step(10);
  EXPECT_EQ(g.GetComponent<Rigidbody2D>()->gravityScale(), GravityChanger::originGravity)
      << "the patrol's gravity restore keeps the fallen value";
}

}  // namespace
}  // namespace bh::test
