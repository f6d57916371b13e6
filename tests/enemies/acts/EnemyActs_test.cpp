/*
 * Runs single enemy acts from the real templates against plain boxes and a tagged player box, then
 * reads back their fields, their positions and the projectiles they made. SetUp builds the whole
 * world, so a test that loops over cases calls it again for each one and has to fetch its pointers
 * anew. Time stops are made by writing isRocketReady or isRocket on the run state in pc. Sixty
 * steps make one second, which is how the step counts below turn into distances and delays.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/TestWorld.h"
#include "enemies/EnemyStatus.h"
#include "enemies/acts/EnemyActDrone.h"
#include "enemies/acts/EnemyActGunner.h"
#include "enemies/acts/EnemyAct_Bird.h"
#include "enemies/acts/EnemyAct_Bommer.h"
#include "enemies/acts/EnemyAct_Samurai.h"
#include "enemies/acts/EnemyAct_Shieldman.h"
#include "enemies/acts/EnemyAct_Turn.h"
#include "enemies/acts/EnemyAct_Wolf.h"
#include "enemies/acts/EnemyBom.h"
#include "enemies/acts/EnemyShoot.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerCondition.h"

namespace bh::test {

// A stage root "GameManager" with its run state, a "Stage" group under it, and the real act
// templates of content/ placed in that group (so the stage root is the grandparent).
class EnemyActs : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld(GameContent());
    // Tests that place a piece without a floor, and need it to keep its height, set this to zero
    // again after SetUp.
    Physics2D::SetGravity({0, -9.81f});
    GameObject& gm = world().CreateObject("GameManager");
    pc = &gm.AddComponent<PlayerCondition>();
    stage = &world().CreateObject("Stage", &gm);
  }
  GameObject& Enemy(const std::string& tmpl, Vec2 at) {
    GameObject* g = world().Instantiate(world().LoadTemplate("enemies/acts/" + tmpl), {at.x, at.y, 0}, {0, 0, 0}, stage);
    EXPECT_NE(g, nullptr) << tmpl;
    return *g;
  }
  /// A static box; `top` is the y of its upper face.
  GameObject& Block(const std::string& tag, int layer, Vec2 centre, Vec2 size, bool trigger = false) {
    GameObject& g = world().CreateObject(tag + "Block", stage);
    g.SetTag(tag);
    g.SetLayer(layer);
    g.transform().SetPosition(Vec3(centre, 0));
    auto& c = g.AddComponent<BoxCollider2D>();
    c.SetSize(size);
    c.SetIsTrigger(trigger);
    return g;
  }
  GameObject& Player(Vec2 at) {
    // A trigger, so it can be seen and touched but does not push the enemies or block their way.
    GameObject& p = Block("Player", 8, at, {0.4f, 0.8f}, true);
    p.SetName("player_Tate");
    return p;
  }
  // Counts live components by their reported type name. A projectile that has already hit
  // something or expired is no longer included.
  int Count(const char* type) const {
    int n = 0;
    for (auto* c : world_->FindObjectsOfType<Component>())
      if (c->TypeName() == type) ++n;
    return n;
  }
  PlayerCondition* pc = nullptr;
  GameObject* stage = nullptr;
};

TEST_F(EnemyActs, WalkerTurnsAtLedgeAndAtGroundWallOnly) {
  struct Case {
    const char* what;
    const char* wallTag;  // nullptr: no wall, the ledge ends at x = 2
    bool turns;
  };
  for (const Case& c : {Case{"ledge", nullptr, true}, Case{"Ground wall", "Ground", true},
                        Case{"untagged shape", "Untagged", false}}) {
    // A fresh world for each case, so no floor or wall is left over from the one before.
    SetUp();
    Block("Ground", 7, {0, -0.5f}, {4, 1});  // floor from -2 to 2, top at y = 0
    if (c.wallTag) {
      Block("Ground", 7, {3, -0.5f}, {2, 1});  // the floor goes on beyond the wall
      // Spans x = 1.4 to 1.6, which gives the limits below: a walker that turns stays under 1.4,
      // and one that ignores the shape gets past 1.6.
      Block(c.wallTag, 7, {1.5f, 0.5f}, {0.2f, 1});
    }
    auto* act = Enemy("walker", {0, 0}).GetComponent<EnemyAct_Turn>();
    float maxX = -100;
    bool turned = false;
    for (int i = 0; i < 300; ++i) {
      Step();
      maxX = std::max(maxX, act->transform().position().x);
      turned = turned || act->RayVec < 0.0f;
    }
    if (c.turns) {
      EXPECT_TRUE(turned) << c.what;
      EXPECT_LT(maxX, c.wallTag ? 1.4f : 2.0f) << c.what;
    } else {
      EXPECT_GT(maxX, 1.6f) << c.what << ": walks into the shape";
    }
  }
}

TEST_F(EnemyActs, BirdTurnsThreeUnitsFromItsParentHeadingOutwardOnly) {
  struct Case {
    float x, rayVec;
    bool turns;
  };
  // Speed 0 keeps it where it is, so "exactly 3" is tested exactly.
  for (const Case& c : {Case{3.0f, 0.3f, true}, Case{-3.0f, -0.3f, true}, Case{2.99f, 0.3f, false},
                        Case{3.2f, -0.3f, false}, Case{0.0f, 0.3f, false}}) {
    // Starts a new world, which is also why gravity has to be switched off again on the next line.
    SetUp();
    Physics2D::SetGravity({0, 0});
    auto* bird = Enemy("bird", {c.x, 2}).GetComponent<EnemyAct_Bird>();
    bird->speed = 0;
    bird->RayVec = c.rayVec;
    Step();
    // A turn is an exact change of sign: at x = 3 a RayVec of 0.3 becomes -0.3. At 3.2 with -0.3
    // the bird is already heading home and has to keep its direction, or it would turn back
    // outward.
    EXPECT_EQ(bird->RayVec == -c.rayVec, c.turns) << "x " << c.x << " RayVec " << c.rayVec;
  }
  // Flying on, it stays within a step of the bound and comes back.
  SetUp();
  Physics2D::SetGravity({0, 0});
  auto* bird = Enemy("bird", {2, 2}).GetComponent<EnemyAct_Bird>();
  float maxX = 0;
  for (int i = 0; i < 240; ++i) {
    Step();
    maxX = std::max(maxX, bird->transform().localPosition().x);
  }
  EXPECT_NEAR(maxX, 3.0f, 0.05f);
  EXPECT_LT(bird->transform().localPosition().x, 3.0f);
}

TEST_F(EnemyActs, GunnerFiresOncePerSecondWhileSeeingThePlayerAndNeverDuringATimeStop) {
  Physics2D::SetGravity({0, 0});
  Player({40, 0.4f});
  auto& g = Enemy("gunner", {0, 0});
  auto* gun = g.GetComponent<EnemyActGunner>();
  gun->isRight = true;
  Step();  // Start
  pc->isRocketReady = true;
  // The player is in view all this time, so only the time stop can be holding the fire and keeping
  // isAttack down.
  Step(180);  // 3 s aiming
  EXPECT_EQ(Count("EnemyShoot"), 0);
  EXPECT_FALSE(gun->isAttack);
  pc->isRocketReady = false;
  Step(180);  // the clip raises isAttack after 0.3 s and holds it
  // 180 steps are 3 s, hence three shots. The count covers live shots only, so none of them may
  // have hit anything yet; the player stands far off at x = 40.
  EXPECT_EQ(Count("EnemyShoot"), 3);
  auto shots = world().FindObjectsOfType<EnemyShoot>();
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(shots.front()->speedVec, Vec3(1, 0, 0));
  EXPECT_GT(shots.front()->transform().position().x, 0.4f);
}

TEST_F(EnemyActs, GunnerWithoutThePlayerInSightHoldsFire) {
  Physics2D::SetGravity({0, 0});
  Player({-5, 0.4f});  // behind it
  Enemy("gunner", {0, 0}).GetComponent<EnemyActGunner>()->isRight = true;
  Step(180);
  EXPECT_EQ(Count("EnemyShoot"), 0);
}

TEST_F(EnemyActs, DroneFacingLeftFiresAlongMirroredAngle) {
  Physics2D::SetGravity({0, 0});
  auto& d = Enemy("drone", {1, 2});
  auto* drone = d.GetComponent<EnemyActDrone>();
  drone->isRight = false;
  drone->radVec = 30.0f;
  drone->shotPos = {0.3f, -0.1f, 0};
  EnemyShoot* shot = nullptr;
  // Stops at the first shot, so its position is read before it has flown away from the muzzle.
  for (int i = 0; i < 180 && !shot; ++i) {
    Step();
    auto v = world().FindObjectsOfType<EnemyShoot>();
    if (!v.empty()) shot = v.front();
  }
  ASSERT_NE(shot, nullptr);
  // Facing left turns 30 degrees into 150: x is -cos 30 = -0.866 and y stays sin 30 = 0.5. The
  // muzzle offset mirrors in x alone, from (1, 2) to (0.7, 1.9).
  EXPECT_NEAR(shot->speedVec.x, -std::cos(3.14159265f / 6), 1e-5f);
  EXPECT_NEAR(shot->speedVec.y, std::sin(3.14159265f / 6), 1e-5f);
  EXPECT_EQ(shot->speedVec.z, 0.0f);
  // Fired from the mirrored muzzle, then moved along the angle for at most one frame.
  EXPECT_NEAR(shot->transform().position().x, 0.7f, 0.1f);
  EXPECT_NEAR(shot->transform().position().y, 1.9f, 0.1f);
}

TEST_F(EnemyActs, BombHangsWhileAimingAndResumesItsVelocity) {
  GameObject* b = world().Instantiate(world().LoadTemplate("enemies/acts/bomb"), {0, 5, 0});
  ASSERT_NE(b, nullptr);
  auto* rb = b->GetComponent<Rigidbody2D>();
  rb->SetVelocity({2, 3});
  Step(12);
  const Vec2 before = rb->velocity();
  const Vec3 at = b->transform().position();
  pc->isRocketReady = true;
  Step();  // the first aiming frame remembers
  auto* bom = b->GetComponent<EnemyBom>();
  EXPECT_TRUE(bom->isGrav);
  // The bomb may still move in the frame in which the stop begins, so the later checks compare
  // with the position it remembered and not with the one read before.
  const Vec2 held = bom->pos;
  EXPECT_NEAR(held.x, at.x, 0.1f);
  Step(90);
  EXPECT_FLOAT_EQ(b->transform().position().x, held.x);
  EXPECT_FLOAT_EQ(b->transform().position().y, held.y);
  pc->isRocketReady = false;
  Step();
  EXPECT_FALSE(bom->isGrav);
  EXPECT_EQ(rb->velocity(), bom->vel);
  EXPECT_NEAR(bom->vel.x, before.x, 1e-4f);
  EXPECT_LE(bom->vel.y, before.y);  // at most one more frame of gravity before the stop
  // One frame of gravity takes about 9.81 / 60 = 0.16 off the speed, so 0.5 leaves room for it but
  // not for the 1.5 s of hanging, which would cost far more.
  EXPECT_GT(bom->vel.y, before.y - 0.5f);
}

TEST_F(EnemyActs, BommerThrowsOneBombPerRiseOfIsAttack) {
  auto& g = Enemy("bomber", {0, 0});
  auto* bommer = g.GetComponent<EnemyAct_Bommer>();
  Step();
  bommer->isAttack = true;
  // The flag stays up for five steps and still gives one bomb, since the throw belongs to the rise
  // and not to the level.
  Step(5);
  EXPECT_EQ(Count("EnemyBom"), 1);
  bommer->isAttack = false;
  // The act has to run once with the flag down, otherwise it would not notice the second rise.
  Step();
  bommer->isAttack = true;
  Step();
  EXPECT_EQ(Count("EnemyBom"), 2);
  auto bombs = world().FindObjectsOfType<EnemyBom>();
  Step(3);
  // Thrown up and to the left (radVec 2 rad ± 0.3).
  EXPECT_LT(bombs.front()->GetComponent<Rigidbody2D>()->velocity().x, 0.0f);
}

TEST_F(EnemyActs, ProjectilesPassEnemiesTrapsAndItemsAndStopAtAnythingElse) {
  Physics2D::SetGravity({0, 0});
  Block("Enemy", 0, {1, 0}, {0.4f, 1}, true);
  Block("Trap", 0, {2, 0}, {0.4f, 1}, true);
  Block("Item", 0, {3, 0}, {0.4f, 1}, true);
  Block("Ground", 7, {5, 0}, {0.4f, 1});
  GameObject* s = world().Instantiate(world().LoadTemplate("enemies/acts/bullet"), {0, 0, 0});
  ASSERT_NE(s, nullptr);
  // The reference turns false once the object is removed, so it can be tested at the end where the
  // raw pointer could not.
  Ref<GameObject> shot(s);
  s->GetComponent<EnemyShoot>()->speedVec = {1, 0, 0};
  Step(75);  // 3 u/s: past the item at 3.75
  ASSERT_TRUE(shot);
  EXPECT_GT(shot->transform().position().x, 3.5f);
  // Another 30 steps would carry the shot to 5.25, but the wall's near face is at 4.8.
  Step(30);
  EXPECT_FALSE(shot) << "the ground wall removes it";
}

TEST_F(EnemyActs, ShotStandsStillDuringATimeStopAndExpires) {
  Physics2D::SetGravity({0, 0});
  GameObject* s = world().Instantiate(world().LoadTemplate("enemies/acts/bullet"), {0, 0, 0});
  Ref<GameObject> shot(s);
  s->GetComponent<EnemyShoot>()->speedVec = {-1, 0, 0};
  Step();
  EXPECT_TRUE(s->GetComponent<SpriteRenderer>()->flipX);
  // The flight flag holds the shot just as aiming does in the other tests.
  pc->isRocket = true;
  const float x = s->transform().position().x;
  Step(30);
  EXPECT_EQ(s->transform().position().x, x);
  EXPECT_EQ(s->GetComponent<SpriteRenderer>()->material.name, "stop");
  pc->isRocket = false;
  Step(30);
  // Half a second at 3 units per second is 1.5 units, so a full unit shows that it moves at its
  // normal pace again.
  EXPECT_LT(s->transform().position().x, x - 1.0f);
  // This makes 261 steps in all, or 4.35 s. The steps outside the stop come to only 3.85 s, so a
  // life of 4 s has to run on through the stop for the shot to be gone here.
  Step(200);
  EXPECT_FALSE(shot) << "gone after 4 s";
}

TEST_F(EnemyActs, WolfChargesOnlyOnceItSeesThePlayer) {
  Block("Ground", 7, {0, -0.5f}, {8, 1});
  auto* wolf = Enemy("wolf", {0, 0}).GetComponent<EnemyAct_Wolf>();
  Step(60);
  // An exact comparison: without a player in sight the wolf does not creep at all in a full
  // second.
  EXPECT_FLOAT_EQ(wolf->transform().position().x, 0.0f);
  EXPECT_FALSE(wolf->isAttack);
  Player({3.5f, 0.4f});
  Step(10);
  EXPECT_TRUE(wolf->isAttack);
  EXPECT_GT(wolf->transform().position().x, 0.3f);
}

TEST_F(EnemyActs, SamuraiRunsAtThePlayerShowsItsSwordAndTurnsAtTheLedge) {
  Block("Ground", 7, {0, -0.5f}, {6, 1});  // -3 .. 3
  auto& g = Enemy("samurai", {-2, 0});
  auto* sam = g.GetComponent<EnemyAct_Samurai>();
  // Just short of the ledge at x = 3, so running at the player also leads the samurai to the edge.
  Player({2.8f, 0.4f});
  Step();
  EXPECT_TRUE(sam->isRun);
  EXPECT_TRUE(sam->kb->isRight);
  bool swordShown = false;
  // Ends at the turn, when RayVec is no longer positive, or after 4 s. The sword may show in any
  // frame before that, so it is sampled at each step.
  for (int i = 0; i < 240 && sam->RayVec > 0; ++i) {
    Step();
    swordShown = swordShown || g.GetChild(1)->activeSelf();
  }
  EXPECT_TRUE(swordShown);
  EXPECT_LT(sam->RayVec, 0.0f) << "turned at the ledge";
  EXPECT_FALSE(g.GetChild(1)->activeSelf());
  // RayVec changes first; the direction flag and the sprite are checked one step later.
  Step();
  EXPECT_TRUE(sam->kb->isLeft);
  EXPECT_TRUE(g.GetComponent<SpriteRenderer>()->flipX);
}

TEST_F(EnemyActs, ShieldmanFacingLeftMirrorsItsSwordAndStrikesWithinReach) {
  Physics2D::SetGravity({0, 0});
  auto& g = Enemy("shieldman", {0, 0});
  auto* sh = g.GetComponent<EnemyAct_Shieldman>();
  // Read before the first step, while the sword still has the template's offset, to compare with
  // the mirrored one.
  const float swordX = g.GetChild(1)->transform().localPosition().x;
  Player({-1.0f, 0.4f});
  Step();
  EXPECT_LT(sh->power, 0.0f);
  EXPECT_TRUE(sh->kb->isLeft);
  EXPECT_FLOAT_EQ(g.GetChild(1)->transform().localPosition().x, -swordX);
  EXPECT_TRUE(g.GetComponent<Animator>()->GetBool("Attack"));
}

}  // namespace bh::test
