/*
 * Drives the player through contacts, damage, death, the goal, aiming and jumping, and reads the
 * outcome from the shared condition object behind pc(). A test loads the sandbox, which must come
 * before any access to player or condition, sets the fields that matter, then triggers the action
 * by a direct call or by placing the player and stepping. Checks made without a step see the
 * immediate effect, while those after Step also include countdowns, gravity and contacts found by
 * physics.
 */
#include "player/TateMain.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Widgets.h"
#include "common/SandboxFixture.h"

namespace bh::test {
namespace {

class TateMainTest : public SandboxTest {
 protected:
  Collider2D& ColliderOf(const char* path) { return *world().Find(path)->GetComponent<Collider2D>(); }
};

TEST_F(TateMainTest, ContactRulesForEnemiesAndDeathWalls) {
  struct Case {
    const char* name;
    const char* other;
    int health;
    float invincible, star;
    bool aiming;
    int healthAfter;
    bool dead;
  };
  const Case cases[] = {
      {"hit at 2", "GameManager/Stage/Enemy", 2, 0, 0, false, 1, false},
      {"hit at 1", "GameManager/Stage/Enemy", 1, 0, 0, false, 0, false},
      {"hit at 0 kills", "GameManager/Stage/Enemy", 0, 0, 0, false, -1, true},
      {"star protects", "GameManager/Stage/Enemy", 2, 0, 3, false, 2, false},
      {"invincibility protects", "GameManager/Stage/Enemy", 2, 1, 0, false, 2, false},
      {"aiming protects", "GameManager/Stage/Enemy", 2, 0, 0, true, 2, false},
      {"death wall kills whatever the health", "GameManager/Stage/DeathWall", 2, 0, 3, false, 0, true},
  };
  for (const Case& c : cases) {
    // Reloading per case keeps one row's death or invincibility from deciding the next row's
    // result.
    LoadSandbox();
    pc().health = c.health;
    pc().invincible = c.invincible;
    pc().star = c.star;
    pc().isRocketReady = c.aiming;
    tate().OnTriggerEnter2D(ColliderOf(c.other));
    EXPECT_EQ(pc().health, c.healthAfter) << c.name;
    EXPECT_EQ(pc().isDeath, c.dead) << c.name;
    // Only a hit that is survived starts the protection. No step runs between the hit and this
    // check, so the countdown has not begun and the value is still the full 2.0.
    if (c.healthAfter != c.health && !c.dead) {
      EXPECT_FLOAT_EQ(pc().invincible, 2.0f) << c.name;
    }
  }
}

TEST_F(TateMainTest, WalkingIntoTheEnemyCostsABarrierAndHops) {
  LoadSandbox();
  Vec3 enemy = world().Find("GameManager/Stage/Enemy")->transform().position();
  player().transform().SetPosition(Vec3{enemy.x, 0.0f, 0.0f});
  Step(3, DT);
  EXPECT_EQ(pc().health, 1);
  // Slightly under the full 2.0, because the countdown may already have run during some of the
  // three steps.
  EXPECT_GT(pc().invincible, 1.9f);
}

TEST_F(TateMainTest, DeathOpensTheMissFlowAndFreezesTheKnob) {
  LoadSandbox();
  // With no health left the next hit is fatal, as in the "hit at 0 kills" row above.
  pc().health = 0;
  tate().Damage();
  Step(2, DT);
  EXPECT_TRUE(pc().isDeath);
  EXPECT_TRUE(pc().isPose);
  EXPECT_TRUE(pc().isButtonRock);
  EXPECT_FALSE(knob().enabled());
  EXPECT_EQ(world().Find("StageUI/Controls/RocketButton/Label")->GetComponent<Text>()->text, "Miss");
  const float inv = pc().invincible;
  Step(30, DT);
  EXPECT_FLOAT_EQ(pc().invincible, inv);  // no countdown after death
}

TEST_F(TateMainTest, GoalPoseWaitsForGround) {
  LoadSandbox();
  // Lifted clear of the ground so that isGoal is set in mid-air; on the ground the wait could not
  // be observed.
  player().transform().SetPosition(Vec3{-1.5f, 3.0f, 0.0f});
  Step(1, DT);
  pc().isGoal = true;
  Step(5, DT);
  EXPECT_FALSE(pc().isGround);
  EXPECT_NE(Physics2D::gravity().y, 0.0f);  // still falling: no goal pose yet
  Step(90, DT);
  EXPECT_TRUE(pc().isGround);
  EXPECT_EQ(Physics2D::gravity().y, 0.0f);  // the goal step switched gravity off
}

TEST_F(TateMainTest, AimingIsRefusedWithoutEnergy) {
  LoadSandbox();
  pc().enegy = 0.5f;
  tate().RocketReady();
  EXPECT_FALSE(pc().isRocketReady);
  pc().enegy = 50;
  tate().RocketReady();
  EXPECT_TRUE(pc().isRocketReady);
  EXPECT_EQ(Physics2D::gravity().y, 0.0f);
}

TEST_F(TateMainTest, NomalJumpOnlyFromTheGround) {
  LoadSandbox();
  const float y0 = playerPos().y;
  tate().NomalJump();
  Step(10, DT);
  EXPECT_GT(playerPos().y, y0 + 0.3f);
  const float y1 = playerPos().y;
  tate().NomalJump();  // in the air: nothing
  Step(1, DT);
  // The first jump may still be rising, so the height may grow a little. The bound limits that to
  // what one step can add.
  EXPECT_LT(playerPos().y - y1, 0.15f);
}

}  // namespace
}  // namespace bh::test
