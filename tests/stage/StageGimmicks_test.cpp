/*
 * Exercises the enemy registry and the stage gimmicks by spawning templates into a stage, stepping
 * frames and reading the state they leave. Registry tests first place enemies, then register them
 * with EnemySpawn, and only then use the stop switch or the removal calls. Gimmick tests steer the
 * pieces with the player's aiming and flying state, and often call trigger handlers directly
 * instead of waiting for a collision. Expected positions follow from frame counts, at 60 frames to
 * the second.
 */
#include <glm/geometric.hpp>

#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "common/PieceSupport.h"
#include "common/StageFixture.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "stage/gimmicks/Auto_Gate.h"
#include "stage/gimmicks/BreakBox.h"
#include "stage/gimmicks/EnemyManager.h"
#include "stage/gimmicks/KagamiSwitch.h"
#include "stage/gimmicks/StageTrap.h"
#include "stage/gimmicks/Trap_turn.h"

namespace bh::test {
namespace {

class EnemyManagerTest : public EnemyStageTest {
 protected:
  EnemyManager& Registry() {
    auto& m = gm->AddComponent<EnemyManager>();
    // With spawning at start off, each test chooses when registration happens by calling
    // EnemySpawn itself.
    m.spawnAtStart = false;
    m.enemies.Reset(pieces);
    return m;
  }
};

// Enemy a sits directly under the parent and b one object deeper, so both are collected. The third
// is three levels down and is left out, which gives a list of two. Registration also gives b its
// list index, 1, and the score manager.
TEST_F(EnemyManagerTest, CollectsTwoLevelsBelowTheEnemiesParentInSceneOrder) {
  GameObject& a = Spawn("enemies/walker", {0, 5, 0});
  GameObject& sub = world().CreateObject("Sub", pieces);
  GameObject& b = Spawn("enemies/tough", {1, 5, 0}, {0, 0, 0}, &sub);
  GameObject& subsub = world().CreateObject("Deeper", &sub);
  Spawn("enemies/walker", {2, 5, 0}, {0, 0, 0}, &subsub);
  EnemyManager& m = Registry();
  Step(1);
  m.EnemySpawn();
  ASSERT_EQ(m.enemyData.size(), 2u);
  EXPECT_EQ(m.enemyData[0].GetInstance(), &a);
  EXPECT_EQ(m.enemyData[1].GetInstance(), &b);
  EXPECT_EQ(b.GetComponent<EnemyDestroy>()->objectNum, 1);
  EXPECT_EQ(b.GetComponent<EnemyDestroy>()->scoreManager.get(), score);
  EXPECT_FALSE(m.spawnBoss) << "stage 2";
}

// The switch acts on a change, not on each frame: asking for a stop that is already in force must
// leave the enemies alone.
TEST_F(EnemyManagerTest, StopSwitchFreezesOnceAndReleasesOnce) {
  GameObject& a = Spawn("enemies/walker", {0, 5, 0});
  EnemyManager& m = Registry();
  Step(1);
  m.EnemySpawn();
  m.ChangeTimeStoper(true);
  Step(1);
  auto& move = *a.GetComponent<EnemyMove>();
  EXPECT_TRUE(move.moveStop);
  EXPECT_TRUE(a.GetComponent<EnemyAttack>()->attackStop);
  move.moveStop = false;  // someone else lifts it: a second application would set it again
  m.ChangeTimeStoper(true);
  Step(2);
  EXPECT_FALSE(move.moveStop);
  m.ChangeTimeStoper(false);
  Step(1);
  EXPECT_FALSE(m.resetMove);
  EXPECT_FALSE(a.GetComponent<EnemyAttack>()->attackStop);
}

// The registry's stop switch holds what it registered, whatever the player does: the
// patrol and the walking acts stand, animators stay off, nothing fires; release resumes.
TEST_F(EnemyManagerTest, StopSwitchHoldsPatrolsActsAndAnimatorsUntilReleased) {
  AddFloor(world(), gm);
  const char* names[] = {"enemies/walker", "enemies/chaser", "enemies/acts/walker", "enemies/acts/bird",
                         "enemies/acts/drone", "enemies/acts/bomber"};
  std::vector<GameObject*> placed;
  float x = -8.0f;
  // The step is added before use, so the six enemies stand at x = -5.5, -3, -0.5, 2, 4.5 and 7.
  for (const char* n : names) placed.push_back(&Spawn(n, {x += 2.5f, 0, 0}));
  EnemyManager& m = Registry();
  Step(1);
  m.EnemySpawn();
  Step(30);
  m.ChangeTimeStoper(true);
  // The switch takes effect in a frame, so the reference positions are read only after these two.
  Step(2);
  std::vector<Vec3> at;
  for (GameObject* g : placed) at.push_back(g->transform().position());
  // A shot would add an object to the world, so an unchanged count means that nothing was fired.
  const int objects = ObjectCount(world());
  Step(180);  // past every firing cycle
  EXPECT_EQ(ObjectCount(world()), objects) << "a frozen enemy fired";
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_NEAR(glm::distance(placed[i]->transform().position(), at[i]), 0.0f, 1e-4f);
    EXPECT_FALSE(placed[i]->GetComponent<Animator>()->enabled());
  }
  m.ChangeTimeStoper(false);
  Step(30);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_TRUE(placed[i]->GetComponent<Animator>()->enabled());
  }
  EXPECT_GT(glm::distance(placed[0]->transform().position(), at[0]), 0.1f) << "the patrol resumes";
  EXPECT_GT(glm::distance(placed[2]->transform().position(), at[2]), 0.1f) << "the walking act resumes";
}

class GimmickTest : public EnemyStageTest {
 protected:
  GameObject& Piece(const std::string& tmpl, Vec3 pos = {0, 5, 0}) {
    GameObject& g = Spawn(tmpl, pos);
    Step(1);
    return g;
  }
};

// A trap with existing set never attacks, not even a special one, as the last case shows.
// Otherwise it attacks unless the player is aiming, and isSpecial lifts that exception.
TEST_F(GimmickTest, TrapHurtsUnlessSpentOrTheStageStandsStillWithoutSpecial) {
  struct Case {
    bool existing, special, aiming, attack;
  } cases[] = {{false, false, false, true}, {true, false, false, false}, {false, false, true, false},
               {false, true, true, true},   {true, true, true, false}};
  for (const Case& c : cases) {
    auto& trap = *Piece("gimmicks/spikes").GetComponent<StageTrap>();
    trap.existing = c.existing;
    trap.isSpecial = c.special;
    Aim(c.aiming);
    Step(1);
    EXPECT_EQ(trap.isAttack, c.attack) << c.existing << c.special << c.aiming;
  }
}

TEST_F(GimmickTest, BreakBoxIsGroundUntilAFlightAndBreaksOnlyWhenFlownInto) {
  GameObject& g = Piece("gimmicks/break_box");
  // The Ref turns false once the box is destroyed; g and col are plain references and must not be
  // used after that.
  Ref<GameObject> box(&g);
  auto& col = *g.GetComponent<BoxCollider2D>();
  EXPECT_TRUE(g.CompareTag("Ground"));
  EXPECT_FALSE(col.isTrigger());
  g.GetComponent<BreakBox>()->OnTriggerEnter2D(*playerCollider);
  EXPECT_FALSE(g.GetComponent<Animator>()->GetBool("Death")) << "walking into it does nothing";
  Fly(true);
  Step(1);
  EXPECT_TRUE(g.CompareTag("Untagged"));
  EXPECT_TRUE(col.isTrigger());
  g.GetComponent<BreakBox>()->OnTriggerEnter2D(*playerCollider);
  EXPECT_TRUE(g.GetComponent<Animator>()->GetBool("Death"));
  Step(60);
  EXPECT_TRUE(box) << "the break waits for the flight to end";
  Fly(false);
  // The loop ends as soon as the box is gone, with 60 frames as the bound if it never goes.
  for (int i = 0; i < 60 && box; ++i) Step(1);
  EXPECT_FALSE(box);
}

TEST_F(GimmickTest, SlidingGuardReleasedHalfwayTurnsBackAtOnce) {
  GameObject& guard = Piece("gimmicks/guard", {0, 8, 0});
  GameObject& sw = Spawn("gimmicks/kagami_switch", {0, 5, 0});
  auto& k = *sw.GetComponent<KagamiSwitch>();
  // The guard has to be set before the next frame, which works out movePos from the guard's place:
  // 3 units to its right, from x = 0 to x = 3.
  k.Gard.Reset(&guard);
  k.gardSpeed = 2.0f;
  Step(1);
  EXPECT_EQ(k.movePos, Vec3(3, 8, 0));
  k.OnTriggerEnter2D(*playerCollider);
  Step(45);  // 0.75 s at 2 units/s: halfway
  const float half = guard.transform().position().x;
  EXPECT_NEAR(half, 1.5f, 0.05f);
  k.OnTriggerExit2D(*playerCollider);
  Step(1);
  EXPECT_LT(guard.transform().position().x, half);
  // The way back is about 1.5 units, or 45 frames at 2 units/s, so 60 frames are enough. The exact
  // comparison below holds only because the guard is put precisely on its starting place at the
  // end.
  Step(60);
  EXPECT_EQ(guard.transform().position(), Vec3(0, 8, 0)) << "snapped back onto its place";
  EXPECT_TRUE(sw.CompareTag("Ground"));
}

TEST_F(GimmickTest, RandomGatePlacesItsGuardWithTheSecondDraw) {
  for (std::uint64_t seed : {1u, 7u, 42u}) {
    world().random().Seed(seed);
    // A second source with the same seed replays the gate's draws. The first draw is thrown away
    // because the guard's height uses the second. The world's source is seeded again for every
    // gate, so earlier draws do not matter.
    RandomSource expect(seed);
    (void)expect.Range(5, 12);
    const int b = expect.Range(5, 12);
    GameObject& sw = Piece("gimmicks/auto_gate", {1, 2, 0});
    GameObject* ga = sw.GetComponent<Auto_Gate>()->ga.get();
    ASSERT_NE(ga, nullptr);
    EXPECT_EQ(ga->parent(), sw.parent());
    EXPECT_FLOAT_EQ(ga->transform().position().x, 0.0f);
    // The guard stands one unit left of the switch and 0.4 units higher per step drawn: a draw of
    // 5 puts it at 2 + 2 = 4.
    EXPECT_FLOAT_EQ(ga->transform().position().y, 2.0f + 0.4f * static_cast<float>(b)) << seed;
  }
}

TEST_F(GimmickTest, PatrollingTrapStandsStillInATimeStopAndTurnsAtGround) {
  GameObject& g = Piece("gimmicks/moving_trap", {0, 5, 0});
  auto& t = *g.GetComponent<Trap_turn>();
  // Pointers to members let the loop raise one flag at a time, so each must hold the trap by
  // itself.
  for (auto stop : {&PlayerCondition::isRocketReady, &PlayerCondition::isRocket, &PlayerCondition::isPose}) {
    pc->*stop = true;
    const float x = g.transform().position().x;
    Step(10);
    EXPECT_EQ(g.transform().position().x, x);
    pc->*stop = false;
  }
  const float x = g.transform().position().x;
  Step(6);
  EXPECT_GT(g.transform().position().x, x);
  GameObject& wall = world().CreateObject("Wall", gm);
  wall.SetTag("Ground");
  wall.SetLayer(7);
  wall.AddComponent<BoxCollider2D>().SetSize({0.4f, 1.0f});
  // The wall is 0.4 wide, so its near face stands 1.1 - 0.2 = 0.9 units to the right of the trap,
  // in the direction it is moving.
  wall.transform().SetPosition(Vec3(g.transform().position().x + 1.1f, 5, 0));
  Step(2);
  EXPECT_LT(t.RayVec, 0.0f);
  EXPECT_TRUE(g.GetComponent<SpriteRenderer>()->flipX);
}

// Marking record 1 as gone takes b out of the sweep, so b survives although its object still
// exists, while a is destroyed.
TEST_F(EnemyManagerTest, DestroyAllRemovesEveryRecordNotMarkedGone) {
  Ref<GameObject> a(&Spawn("enemies/walker", {0, 5, 0}));
  Ref<GameObject> b(&Spawn("enemies/walker", {1, 5, 0}));
  EnemyManager& m = Registry();
  m.DestroyAllEnemy();  // before registration: nothing happens
  Step(1);
  EXPECT_TRUE(a && b);
  m.EnemySpawn();
  m.EnemyOutList(1);
  m.EnemyOutList(7);  // unknown record: logged, nothing changes
  m.DestroyAllEnemy();
  Step(1);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
}

}  // namespace
}  // namespace bh::test
