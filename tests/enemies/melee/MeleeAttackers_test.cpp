// The melee attackers on their real templates: when the hit shape exists and on which side,
// how the time stop, the attack switch and death hold them, the guardian's hidden body and
// laser, the wolf's leap and the shieldman's guard.
#include <gtest/gtest.h>

#include "common/FamilyStageTest.h"
#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "enemies/EnemyStatus.h"
#include "enemies/TrackingPlayer.h"
#include "enemies/melee/AttackShield.h"
#include "enemies/melee/GuardianAnimeFlag.h"
#include "enemies/melee/GuardianAttack.h"
#include "enemies/melee/MafiaAttack.h"
#include "enemies/melee/ShieldmanAttack.h"
#include "enemies/melee/WolfBite.h"
#include "enemies/melee/WindUpStrike.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/KnockBack.h"

namespace bh::test {
namespace {

// The tests drive enemies spawned from the game's templates through this fixture and reach their
// parts by child index: child 0 carries the strike logic, child 1 the hit shape. A template used
// here must keep that order, because the helpers dereference what they find without a check.
class MeleeTest : public FamilyStageTest {
 protected:
  GameObject& Enemy(const std::string& kind, Vec3 at = {0, 0.3f, 0}) {
    GameObject& g = Spawn("enemies/melee/" + kind, at);
    // Only the attack under test: the wolf's leap and the chasers' sight stay out of it.
    if (auto* b = g.GetComponent<WolfBite>()) b->SetEnabled(false);
    if (auto* t = g.GetComponent<TrackingPlayer>()) t->trackingStop = true;
    return g;
  }
  static WindUpStrike& Strike(GameObject& g) { return *g.GetChild(0)->GetComponent<WindUpStrike>(); }
  static BoxCollider2D& HitShape(GameObject& g) { return *g.GetChild(1)->GetComponent<BoxCollider2D>(); }
  /// Seconds from now until the hit shape is first on, and until it is off again.
  struct Window {
    float on = -1, off = -1;
    float offsetX = 0;
  };
  // Steps before it reads, so f counts finished frames and the earliest time it can report is one
  // DT. Only the first on period is recorded, and -1 means that the change was not seen in the
  // time given.
  Window Watch(GameObject& g, float seconds) {
    Window w;
    for (int f = 1; f <= static_cast<int>(seconds * 60); ++f) {
      Step(1);
      const bool on = HitShape(g).enabled();
      if (on && w.on < 0) {
        w.on = f * DT;
        // The offset is taken in the frame the shape comes on, because outside a strike it need
        // not tell a side: the mafia parks its shape at (100, 100), which would read as the right.
        w.offsetX = HitShape(g).offset().x;
      }
      if (!on && w.on >= 0 && w.off < 0) w.off = f * DT;
    }
    return w;
  }
};

// Each case spawns its enemy on the same spot, brings the player to one side and measures the
// window. Positions are relative to where the enemy stands after two frames, so a small shift
// while it settles does not matter.
TEST_F(MeleeTest, TheHitShapeIsOnFromTheWindUpToTheEndOnThePlayersSide) {
  struct Case {
    const char* kind;
    float playerX;  // relative to the enemy
    float on, off;  // seconds after the player arrives
    int side;
    const char* flag;
  };
  const Case cases[] = {
      {"slasher", 0.6f, 0.25f, 0.5f, 1, "StartAttack"},
      {"slasher", -0.6f, 0.25f, 0.5f, -1, "StartAttack"},
      {"slasher", 0.0f, 0.25f, 0.5f, -1, "StartAttack"},  // level with the detector: the left
      {"wolfbiter", 0.6f, 0.5f, 1.0f, 1, "StartBite"},
      {"droid_zapper", -0.6f, 0.25f, 0.5f, -1, "StartAttack"},
      {"shieldguard", 0.6f, 0.25f, 0.5f, 1, "StartAttack"},
      {"mafia", -0.6f, 0.25f, 0.9f, -1, "StartPunch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.playerX));
    GameObject& g = Enemy(c.kind);
    Step(2);
    const float x = g.transform().position().x;
    PlayerAt(x + c.playerX);
    // Watches 0.1 s, about 6 frames, past the expected end, so a shape that goes off a little late
    // is still measured instead of leaving -1.
    const Window w = Watch(g, c.off + 0.1f);
    // The tolerance of 1.5 frames accepts a change one frame early or late, but not two.
    EXPECT_NEAR(w.on, c.on, 1.5f * DT);
    EXPECT_NEAR(w.off, c.off, 1.5f * DT);
    // An offset of 0 counts as left, so a shape that did not come on at all would pass the left
    // cases here; the check of w.on is what catches that.
    EXPECT_EQ(w.offsetX > 0 ? 1 : -1, c.side);
    EXPECT_EQ(g.GetComponent<SpriteRenderer>()->flipX, c.side != 1) << "faces the strike";
    if (auto* kb = g.GetChild(1)->GetComponent<KnockBack>()) {
      EXPECT_EQ(kb->isRight, c.side == 1);
    }
    PlayerAt(-30, -30);
    // 70 frames are about 1.17 s, longer than the longest attack in the table (1.0 s), so an
    // attack begun again just before the player left has ended before the flag is read.
    Step(70);
    EXPECT_FALSE(g.GetComponent<Animator>()->GetBool(c.flag)) << "the flag is down after the attack";
    EXPECT_FALSE(g.GetComponent<EnemyMove>()->horStop);
    world().Destroy(&g);
    Step(1);
  }
}

// Two kinds of hold are told apart: aiming and flying freeze the attack's clock where it is, while
// attackStop ends the attack and lets the enemy walk again.
TEST_F(MeleeTest, NothingStrikesDuringATimeStopAndTheAttackSwitchCutsTheWindUp) {
  for (const char* kind : {"slasher", "wolfbiter", "droid_zapper", "shieldguard", "mafia"}) {
    SCOPED_TRACE(kind);
    GameObject& g = Enemy(kind);
    Step(2);
    const float x = g.transform().position().x;
    // Aiming as the player arrives: the attack's clock holds and nothing strikes.
    Aim(true);
    Step(1);  // the physics of this frame ran before the enemy saw the stop
    const float stoodAt = g.transform().position().x;
    PlayerAt(x + 0.6f);
    // 1.5 s is three times the longest wind-up in the table above (0.5 s), so a clock that kept
    // running would have struck by now.
    Step(90);
    EXPECT_FLOAT_EQ(Strike(g).attackTime, 0.0f);
    EXPECT_FALSE(HitShape(g).enabled());
    EXPECT_EQ(g.transform().position().x, stoodAt) << "nothing moves";
    Aim(false);
    // Three frames are enough for the attack to start and far fewer than the shortest wind-up of
    // 15 frames, so the flight below begins in the middle of it.
    Step(3);
    ASSERT_TRUE(Strike(g).attackStart);
    // Flying during the wind-up: held again.
    const float t = Strike(g).attackTime;
    const float at = g.transform().position().x;
    Fly(true);
    Step(90);
    EXPECT_FLOAT_EQ(Strike(g).attackTime, t);
    EXPECT_FALSE(HitShape(g).enabled());
    EXPECT_EQ(g.transform().position().x, at) << "nothing moves";
    Fly(false);
    // The registry's stop during the wind-up: no strike, the enemy stands free again.
    auto* attack = g.GetComponent<EnemyAttack>();
    attack->attackStop = true;
    Step(60);
    EXPECT_FALSE(Strike(g).attackStart);
    EXPECT_FALSE(HitShape(g).enabled());
    EXPECT_FALSE(g.GetComponent<EnemyMove>()->horStop);
    attack->attackStop = false;
    PlayerAt(-30, -30);
    world().Destroy(&g);
    Step(1);
  }
}

TEST_F(MeleeTest, ADyingEnemyStopsStrikingAndTheRocketThroughItsDetectionAreaMissesIt) {
  GameObject& g = Enemy("slasher");
  Step(2);
  const float x = g.transform().position().x;
  PlayerAt(x + 0.6f);
  // 20 frames are 0.33 s, inside the slasher's window of 0.25 to 0.5 s. The shape would stay on
  // until about frame 30, so finding it off two frames after the death is due to the death.
  Step(20);
  ASSERT_TRUE(HitShape(g).enabled());
  g.GetComponent<EnemyStatus>()->nowhp = 0;
  Step(2);
  EXPECT_FALSE(HitShape(g).enabled());

  GameObject& other = Enemy("slasher", {2, 0.3f, 0});
  Step(2);
  auto& st = *other.GetComponent<EnemyStatus>();
  // Flight begins before the player is moved, so it reaches the second slasher already as a rocket
  // and the time stop keeps that enemy from striking.
  Fly(true);
  PlayerAt(other.transform().position().x + 0.7f);  // in the detection area, clear of the enemy
  Step(3);
  EXPECT_FLOAT_EQ(st.nowhp, 10.0f);
  PlayerAt(other.transform().position().x);
  Step(3);
  EXPECT_LT(st.nowhp, 1.0f) << "flown through: killed";
}

// The first half counts punches while the player stays; the second takes it away during the wait,
// before the punch has begun.
TEST_F(MeleeTest, MafiaPunchesAgainWhileThePlayerStaysAndNotAfterItLeftDuringTheWait) {
  GameObject& g = Enemy("mafia");
  Step(2);
  auto& m = *static_cast<MafiaAttack*>(&Strike(g));
  const float x = g.transform().position().x;
  EXPECT_EQ(HitShape(g).offset(), Vec2(100, 100)) << "parked out of reach";
  PlayerAt(x + 0.6f);
  int punches = 0;
  bool was = false;
  for (int f = 0; f < 120; ++f) {  // 2 s: two full cycles of 0.9 s
    Step(1);
    // punchStart stays true for many frames, so only its change from false to true counts. Punches
    // begin near 0.25 s and 1.15 s; a third would come near 2.05 s, just after the 120 frames.
    if (m.punchStart && !was) ++punches;
    was = m.punchStart;
  }
  EXPECT_EQ(punches, 2);
  // Gone during the wait: no punch follows.
  PlayerAt(-30, -30);
  Step(70);
  PlayerAt(x + 0.6f);
  Step(5);
  ASSERT_TRUE(m.waitAttack);
  PlayerAt(-30, -30);
  // A punch that wrongly followed would run from about frame 15 to frame 54 after the arrival.
  // This ends at frame 45, while it would still be visible.
  Step(40);
  EXPECT_FALSE(m.punchStart);
  EXPECT_FALSE(HitShape(g).enabled());
  EXPECT_FALSE(g.GetComponent<EnemyMove>()->horStop);
}

TEST_F(MeleeTest, GuardianIsSolidOnlyWhileAttackingAndSweepsItsLaserDownward) {
  GameObject& g = Enemy("guardian");
  Step(2);
  auto& body = *g.GetComponent<BoxCollider2D>();
  auto& guard = *static_cast<GuardianAttack*>(&Strike(g));
  EXPECT_FALSE(body.enabled()) << "hidden until it sees the player";
  EXPECT_TRUE(g.GetComponent<EnemyMove>()->moveStop);
  PlayerAt(g.transform().position().x + 1.2f, 0.0f);
  std::vector<float> aims;
  bool sawOff = false;
  for (int f = 0; f < 110; ++f) {
    Step(1);
    // The laser holds each direction for several frames, so a value is stored only when it differs
    // from the last one. The list then has one entry for each step of the sweep.
    if (guard.laserStart && (aims.empty() || aims.back() != guard.viewVec.y)) aims.push_back(guard.viewVec.y);
    if (!aims.empty() && !guard.laserStart) sawOff = true;
    if (guard.attackStart) {
      EXPECT_TRUE(body.enabled());
    }
  }
  // Three entries also mean that no second sweep began within the 110 frames, since its first aim
  // would have been a fourth. The assertion protects the indexing below.
  ASSERT_EQ(aims.size(), 3u);
  EXPECT_GT(aims[0], aims[1]);
  EXPECT_GT(aims[1], aims[2]);
  EXPECT_TRUE(sawOff) << "the fourth cue switches it off";
  PlayerAt(-30, -30);
  Step(150);  // the cycle under way runs to its end cue
  EXPECT_FALSE(guard.attackStart);
  EXPECT_FALSE(body.enabled()) << "hidden again after the end cue";
  EXPECT_EQ(g.GetComponent<GuardianAnimeFlag>()->setVecCount, 0);
}

TEST_F(MeleeTest, WolfLeapsAtAPlayerInSightUnlessAWallIsBetween) {
  struct Case {
    const char* what;
    bool wall;
    bool stop;
    bool leaps;
  };
  for (const Case& c : {Case{"in sight", false, false, true}, Case{"behind a wall", true, false, false},
                        Case{"during a time stop", false, true, false}}) {
    SCOPED_TRACE(c.what);
    // Spawned directly, because Enemy() switches off the WolfBite that is tested here.
    GameObject& g = Spawn("enemies/melee/wolfbiter", {0, 0.3f, 0});
    // The test sets the hold itself, so the false expected after the leap can only come from the
    // enemy's own code.
    g.GetComponent<TrackingPlayer>()->trackingStop = true;
    auto& bite = *g.GetComponent<WolfBite>();
    GameObject* wall = nullptr;
    if (c.wall) {
      // Halfway between the wolf at 0 and the player at 1.2. The box reaches from y 0 to 1 and so
      // crosses the line of sight at the wolf's height.
      wall = &Piece("Wall", {0.6f, 0.5f, 0});
      wall->SetLayer(7);
      wall->AddComponent<BoxCollider2D>().SetSize({0.1f, 1});
    }
    Step(2);
    Aim(c.stop);
    PlayerAt(1.2f);
    Step(5);
    EXPECT_EQ(bite.startBite, c.leaps);
    if (c.leaps) {
      EXPECT_TRUE(g.GetComponent<TrackingPlayer>()->trackingStop);
      PlayerAt(-30, -30);
      // 32 frames are 0.53 s, just past the 0.5 s pause. The player is already far away, so no new
      // leap can hide the reset.
      Step(32);
      EXPECT_FALSE(bite.startBite) << "watching again 0.5 s later";
      EXPECT_FALSE(g.GetComponent<TrackingPlayer>()->trackingStop);
    }
    Aim(false);
    PlayerAt(-30, -30);
    world().Destroy(&g);
    // A wall left standing would hide the player in the time stop case as well, and that case
    // would then pass for the wrong reason.
    if (wall) world().Destroy(wall);
    Step(1);
  }
}

TEST_F(MeleeTest, ABlowOnTheGuardingShieldmanRaisesTheShieldOnlyWhenItFacesThePlayer) {
  struct Case {
    const char* what;
    float playerX;
    bool guards;
  };
  for (const Case& c : {Case{"player ahead", 2.0f, true}, Case{"player behind", -2.0f, false}}) {
    SCOPED_TRACE(c.what);
    GameObject& g = Enemy("shieldguard");
    auto& shield = *g.GetComponent<AttackShield>();
    auto& destroy = *g.GetComponent<EnemyDestroy>();
    Step(2);
    PlayerAt(g.transform().position().x + c.playerX);
    Step(2);
    EXPECT_EQ(destroy.stopDestroy, c.guards);
    // A bare trigger with the "Attack" tag on the enemy's own position stands in for the rocket,
    // so the shield's reaction is tested apart from the damage of a flight.
    GameObject& blow = Piece("Blow", g.transform().position());
    blow.SetTag("Attack");
    blow.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    Step(3);
    EXPECT_EQ(shield.startShield, c.guards);
    if (c.guards) {
      EXPECT_TRUE(g.GetComponent<EnemyMove>()->horStop);
      EXPECT_TRUE(g.GetComponent<TrackingPlayer>()->trackingStop);
      EXPECT_TRUE(static_cast<ShieldmanAttack&>(Strike(g)).attackStop);
      EXPECT_TRUE(g.GetComponent<Animator>()->GetBool("isGuard"));
      EXPECT_FLOAT_EQ(g.GetComponent<EnemyStatus>()->nowhp, 10.0f) << "a blow is not a rocket hit";
      world().Destroy(&blow);
      // 95 frames are 1.58 s, just over the 1.5 s the shield stays up. The blow is removed first
      // so that it cannot raise the shield again.
      Step(95);
      EXPECT_FALSE(shield.startShield) << "down after 1.5 s";
      EXPECT_FALSE(static_cast<ShieldmanAttack&>(Strike(g)).attackStop);
    } else {
      world().Destroy(&blow);
    }
    world().Destroy(&g);
    Step(1);
  }
}

}  // namespace
}  // namespace bh::test
