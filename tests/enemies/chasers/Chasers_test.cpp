// The chasers, fliers and summoners on their real templates: the swoops, the police group's
// alarm, the wall climber, the soldier's walk back, the engineer's summon, the talking
// doctors and the squawker's delayed removal; none of them acts during a time stop.
#include <gtest/gtest.h>

#include "common/FamilyStageTest.h"
#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyFlipAnime.h"
#include "enemies/EnemyMove.h"
#include "enemies/EnemyStatus.h"
#include "enemies/GravityChanger.h"
#include "enemies/TrackingPlayer.h"
#include "enemies/chasers/CallPoliceController.h"
#include "enemies/chasers/DoctorTalkController.h"
#include "enemies/chasers/EagleAttack.h"
#include "enemies/chasers/EngineerSummon.h"
#include "enemies/chasers/RavenAttack.h"
#include "enemies/chasers/SoldierBackPost.h"
#include "enemies/chasers/SummonedEnemy.h"
#include "enemies/shooters/BigBoyShot.h"
#include "enemies/shooters/CyberGunShot.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/ComponentLink.h"
#include "stage/gimmicks/EnemyManager.h"

namespace bh::test {
namespace {

class ChasersTest : public FamilyStageTest {
 protected:
  GameObject& Enemy(const std::string& kind, Vec3 at, GameObject* parent = nullptr) {
    return Spawn("enemies/chasers/" + kind, at, {0, 0, 0}, parent);
  }
  // Tagged Ground whatever the layer, so a box on another layer differs from a real wall by its
  // layer and not by its tag.
  GameObject& Wall(const std::string& name, Vec2 centre, Vec2 size, int layer = 7) {
    GameObject& w = Piece(name, Vec3(centre, 0));
    w.SetLayer(layer);
    w.SetTag("Ground");
    w.AddComponent<BoxCollider2D>().SetSize(size);
    return w;
  }
  static bool Chasing(GameObject& g) { return g.GetComponent<TrackingPlayer>()->trackingPlayer; }
};

TEST_F(ChasersTest, FliersSwoopAtAPlayerAheadAndResumeTheirPatrol) {
  struct Case {
    const char* kind;
    Vec2 player;  // relative to the flier
    float length;  // seconds of the swoop
  };
  for (const Case& c : {Case{"eagle", {1.0f, -1.0f}, 0.2f}, Case{"raven", {1.5f, 0.0f}, 0.05f}}) {
    SCOPED_TRACE(c.kind);
    GameObject& g = Enemy(c.kind, {0, 2, 0});
    // Fetched by the type both fliers share, so one loop can test the two kinds.
    auto& swoop = *g.GetComponent<SwoopAttack>();
    auto& rb = *g.GetComponent<Rigidbody2D>();
    Step(2);
    Aim(true);
    Step(1);  // the physics of this frame ran before the flier saw the stop
    const Vec3 at = g.transform().position();
    // Placed relative to the flier's held position, because it has patrolled a little since it was
    // spawned.
    PlayerAt(at.x + c.player.x, at.y + c.player.y);
    Step(30);
    EXPECT_FALSE(swoop.startAssault) << "not during a time stop";
    EXPECT_EQ(g.transform().position(), at);
    Aim(false);
    Step(1);
    ASSERT_TRUE(swoop.startAssault);
    EXPECT_FLOAT_EQ(rb.velocity().x, swoop.assaultVelo.x);
    if (c.kind == std::string("eagle")) {
      EXPECT_FLOAT_EQ(rb.velocity().y, swoop.assaultVelo.y);
    }
    EXPECT_TRUE(g.GetComponent<EnemyMove>()->instruction) << "patrol suspended";
    // Takes the player out of view, so the swoop ends by its own time and a new one does not start
    // during the count.
    PlayerAt(-30, -30);
    int frames = 0;
    while (swoop.startAssault && frames < 60) {
      Step(1);
      ++frames;
    }
    // The eagle's 0.2 s are 12 frames and the raven's 0.05 s are 3. The tolerance of one and a
    // half frames allows for the step in which the swoop began.
    EXPECT_NEAR(frames * DT, c.length, 1.5f * DT);
    EXPECT_FALSE(g.GetComponent<EnemyMove>()->instruction) << "patrol resumed";
    // Only the eagle has this second phase: it ends its swoop lower than it began and then has two
    // seconds to climb back to its patrol height.
    if (auto* eagle = g.GetComponent<EagleAttack>()) {
      EXPECT_TRUE(eagle->backMove);
      EXPECT_LT(g.transform().position().y, at.y);
      Step(120);
      EXPECT_FALSE(eagle->backMove);
      EXPECT_NEAR(g.transform().position().y, at.y, 0.05f) << "back at its height";
    }
    world().Destroy(&g);
    Step(1);
  }
}

TEST_F(ChasersTest, ThePoliceChaseTogetherOnceOneSeesThePlayer) {
  GameObject& squad = Enemy("police_squad", {0, 0.3f, 0});
  Step(2);
  auto& controller = *squad.GetComponent<CallPoliceController>();
  ASSERT_EQ(controller.policeInstance.size(), 3u);
  GameObject* members[3] = {squad.GetChild(0), squad.GetChild(1), squad.GetChild(2)};
  // Names the target only; the chase has to wait until a member sees the player.
  for (GameObject* m : members) m->GetComponent<TrackingPlayer>()->SetPlayer(player);
  // Only the last member looks the player's way; the others face away.
  members[0]->GetComponent<SpriteRenderer>()->flipX = true;
  members[1]->GetComponent<SpriteRenderer>()->flipX = true;
  Step(30);
  for (GameObject* m : members) EXPECT_FALSE(Chasing(*m)) << "nobody sees the player yet";
  Aim(true);
  // To the right of the last member, the only one not flipped, so one sighting has to wake all
  // three.
  PlayerAt(members[2]->transform().position().x + 1.5f);
  Step(10);
  for (GameObject* m : members) EXPECT_FALSE(Chasing(*m)) << "no alarm during a time stop";
  Aim(false);
  Step(2);
  for (GameObject* m : members) EXPECT_TRUE(Chasing(*m)) << m->name();
  // A member that begins dying leaves the group; the last one leaving removes the controller.
  members[0]->GetComponent<EnemyStatus>()->nowhp = 0;
  Step(3);
  EXPECT_EQ(controller.policeInstance.size(), 2u);
  // The controller removes itself below, so the test watches it through a reference that turns
  // false instead of using the plain one again.
  Ref<CallPoliceController> ref(&controller);
  members[1]->GetComponent<EnemyStatus>()->nowhp = 0;
  members[2]->GetComponent<EnemyStatus>()->nowhp = 0;
  Step(3);
  EXPECT_FALSE(ref) << "an empty group's controller removes itself";
}

TEST_F(ChasersTest, TheWallClimberClimbsOnlyTheWallItSawAndDropsOffWhereItEnds) {
  struct Case {
    const char* what;
    bool crateInFront;  // a solid shape not on the ground layers stands before the wall
    bool climbs;
  };
  for (const Case& c : {Case{"the wall it saw", false, true}, Case{"another shape", true, false}}) {
    SCOPED_TRACE(c.what);
    // Spans x = 1.8 to 2.2 and rises to y = 1.5, so the 1.2 checked below means most of the way
    // up.
    Wall("Wall", {2.0f, 0.75f}, {0.4f, 1.5f});
    if (c.crateInFront) Wall("Crate", {1.2f, 0.3f}, {0.2f, 0.6f}, 0);
    GameObject& g = Enemy("wall_climber", {0, 0.3f, 0});
    auto& t = *g.GetComponent<TrackingPlayer>();
    Step(2);
    // Behind the wall and higher than it, so the chase leads straight into the wall.
    PlayerAt(4, 3);
    t.SetPlayer(player);
    // Starts the chase directly, so the result does not depend on whether the climber can see the
    // player past the wall.
    t.TrackingStart();
    bool climbed = false, dropped = false;
    float maxY = 0;
    for (int f = 0; f < 240; ++f) {
      Step(1);
      // A quarter turn is the sign of climbing. Leaving the wall counts only after that, with
      // gravity back on and the body upright, because the climber starts upright too.
      if (g.transform().eulerAngles().z == 90.0f) climbed = true;
      maxY = std::max(maxY, g.transform().position().y);
      if (climbed && g.GetComponent<GravityChanger>()->onGravity && g.transform().eulerAngles().z == 0.0f) dropped = true;
    }
    EXPECT_EQ(climbed, c.climbs);
    if (c.climbs) {
      EXPECT_GT(maxY, 1.2f) << "up the wall";
      EXPECT_TRUE(dropped) << "off at its top";
    }
    // The crate exists in one case only, so each name is looked up before it is destroyed. A box
    // left behind would stand in the next case's way.
    for (const char* name : {"Wall", "Crate"})
      if (GameObject* w = world().Find(std::string("GameManager/Enemies/") + name)) world().Destroy(w);
    world().Destroy(&g);
    Step(1);
  }
}

TEST_F(ChasersTest, TheSoldierWalksBackToItsPostOrGivesUpAfterTenSeconds) {
  struct Case {
    const char* what;
    bool blocked;
    float seconds;  // at most, from the end of the chase
  };
  for (const Case& c : {Case{"reaches the post", false, 5.0f}, Case{"a wall between", true, 10.0f}}) {
    SCOPED_TRACE(c.what);
    GameObject& g = Enemy("soldier", {0, 0.3f, 0});
    auto& back = *g.GetComponent<SoldierBackPost>();
    auto& t = *g.GetComponent<TrackingPlayer>();
    Step(2);
    t.SetPlayer(player);
    PlayerAt(2.5f);
    Step(60);  // chases to the right
    ASSERT_TRUE(back.trackingStart);
    // With the player gone the chase runs out, and the loop below waits for the walk back to
    // begin.
    PlayerAt(-30, -30);
    // Stands 0.6 to the left of the soldier, between it and its post near x = 0, so it cannot get
    // home and only the time limit can end the walk.
    if (c.blocked) Wall("Block", {g.transform().position().x - 0.6f, 0.5f}, {0.2f, 1.0f});
    for (int f = 0; f < 200 && !back.isBackPost; ++f) Step(1);
    ASSERT_TRUE(back.isBackPost) << "the chase ended";
    Aim(true);
    const Vec3 held = g.transform().position();
    Step(1);
    // Taken one step into the stop, because the body may still move in the frame in which the stop
    // begins.
    const Vec3 stood = g.transform().position();
    Step(60);
    EXPECT_FLOAT_EQ(g.transform().position().x, stood.x) << "no walk during a time stop";
    EXPECT_NEAR(stood.x, held.x, 0.05f);
    Aim(false);
    int frames = 0;
    // 800 frames are over 13 s, more than the 10 s limit, so a soldier that does not give up fails
    // the checks below instead of looping forever.
    while (back.isBackPost && frames < 800) {
      Step(1);
      ++frames;
    }
    EXPECT_FALSE(back.isBackPost);
    EXPECT_LE(frames * DT, c.seconds + 0.1f);
    if (!c.blocked) {
      // Arrival is allowed to miss by one 0.02 s stride plus 0.02: with a speed of 2 that would be
      // 0.06.
      EXPECT_LE(std::abs(g.transform().position().x - back.postPos.x), back.trackingSpeed * 0.02f + 0.02f);
    } else {
      // The count starts after the stop, which lasted about a second. A timer that ran on through
      // it would end near 9 s and miss this tolerance.
      EXPECT_NEAR(frames * DT, 10.0f, 0.1f) << "gives up after 10 s";
    }
    if (GameObject* w = world().Find("GameManager/Enemies/Block")) world().Destroy(w);
    world().Destroy(&g);
    Step(1);
  }
}

TEST_F(ChasersTest, TheEngineerSummonsOnceAndTheSummonedEnemyJoinsTheRegistryAndTheMissions) {
  auto& registry = gm->AddComponent<EnemyManager>();
  // Points the registry at the group before the first step, in which it collects the enemies; the
  // engineer is then its only entry.
  registry.enemies.Reset(pieces);
  GameObject& eng = Enemy("engineer", {0, 0.3f, 0});
  auto& summon = *eng.GetComponent<EngineerSummon>();
  auto* gun = eng.GetComponent<CyberGunShot>();
  ASSERT_NE(gun, nullptr);
  Step(2);
  ASSERT_EQ(registry.enemyData.size(), 1u) << "the engineer itself";
  EXPECT_TRUE(gun->stopGunShot) << "its gun waits for the summon";
  // Kept to show later that the summoned enemy does not raise the number of enemies the stage asks
  // for.
  const int counted = missions->enemyNumber;
  Aim(true);
  PlayerAt(2.0f);
  Step(30);
  EXPECT_FALSE(summon.summonEnemy) << "not during a time stop";
  Aim(false);
  Step(2);
  ASSERT_TRUE(summon.summonEnemy);
  EXPECT_TRUE(eng.GetComponent<EnemyMove>()->horStop) << "stands while summoning";
  // The summon takes time, so the loop waits for the instance for up to 1.5 s; the checks after it
  // see the frame in which it appeared.
  for (int f = 0; f < 90 && !summon.bigboyInstance; ++f) Step(1);
  GameObject* big = summon.bigboyInstance.get();
  ASSERT_NE(big, nullptr);
  EXPECT_NEAR(big->transform().position().x, eng.transform().position().x + summon.summonOffset, 0.05f);
  EXPECT_FALSE(eng.GetComponent<EnemyMove>()->horStop);
  EXPECT_FALSE(gun->stopGunShot) << "shoots once it has summoned";
  ASSERT_NE(big->GetComponent<BigBoyShot>(), nullptr) << "the summoned enemy is a big gunner";
  // Its gun and its movement are both off on arrival, and both are on again once the appearance
  // has played.
  EXPECT_FALSE(big->GetComponent<BigBoyShot>()->enabled());
  ASSERT_EQ(registry.enemyData.size(), 2u);
  EXPECT_EQ(registry.enemyData[1].GetInstance(), big);
  EXPECT_EQ(big->GetComponent<EnemyDestroy>()->enemyManager.get(), &registry);
  EXPECT_FALSE(big->GetComponent<EnemyMove>()->enabled()) << "comes in without acting";
  Step(60);
  EXPECT_TRUE(big->GetComponent<EnemyMove>()->enabled()) << "the end of its appearance";
  EXPECT_TRUE(big->GetComponent<BigBoyShot>()->enabled());
  // The registry's stop holds it like any registered enemy.
  registry.ChangeTimeStoper(true);
  Step(2);
  EXPECT_TRUE(big->GetComponent<EnemyMove>()->moveStop);
  registry.ChangeTimeStoper(false);
  Step(2);
  // Not counted when the stage began; its defeat still counts.
  EXPECT_EQ(missions->enemyNumber, counted);
  const int kills = missions->killEnemyNumber;
  big->GetComponent<EnemyStatus>()->nowhp = 0;
  Step(2);
  EXPECT_EQ(missions->killEnemyNumber, kills + 1);
  Step(120);
  // The defeated enemy keeps its entry, so two is still the right size and a second summon would
  // make it three.
  EXPECT_EQ(registry.enemyData.size(), 2u) << "an engineer summons once";
}

TEST_F(ChasersTest, TheDoctorsTalkUntilOneSeesThePlayerOrIsHitThenBothChase) {
  struct Case {
    const char* what;
    float playerX;  // nothing in view when the player is off to the side
    bool hitOne;
    bool wake;
  };
  for (const Case& c : {Case{"nothing happens", -30.0f, false, false}, Case{"one sees the player", 2.5f, false, true},
                        Case{"one is hit", -30.0f, true, true}}) {
    SCOPED_TRACE(c.what);
    GameObject& pair = Enemy("doctor_pair", {0, 0.3f, 0});
    Step(2);
    GameObject* a = pair.GetChild(0);
    GameObject* b = pair.GetChild(1);
    EXPECT_FALSE(a->GetComponent<SpriteRenderer>()->flipX);
    EXPECT_TRUE(b->GetComponent<SpriteRenderer>()->flipX) << "face to face";
    EXPECT_LT(a->transform().position().x, b->transform().position().x);
    EXPECT_TRUE(a->GetComponent<Animator>()->GetBool("TalkingDoctor"));
    EXPECT_FALSE(a->GetChild(0)->GetComponent<BoxCollider2D>()->enabled()) << "no strikes while talking";
    // Gives both doctors their target without starting a chase, so waking up is left to the
    // controller.
    for (GameObject* d : {a, b}) d->GetComponent<TrackingPlayer>()->SetPlayer(player);
    Aim(true);
    // A negative x also puts the player at y = -30, out of view; the sighting case gives (2.5,
    // 0.3), level with the pair.
    PlayerAt(c.playerX, c.playerX < 0 ? -30.0f : 0.3f);
    // The health is lowered but stays above zero, so the doctor counts as hit and not as dying.
    // This happens during the stop, and the reaction has to wait until the stop is over.
    if (c.hitOne) b->GetComponent<EnemyStatus>()->nowhp = 5.0f;
    Step(10);
    EXPECT_FALSE(pair.GetComponent<DoctorTalkController>()->talkEnd) << "they talk on through a time stop";
    Aim(false);
    Step(2);
    EXPECT_EQ(pair.GetComponent<DoctorTalkController>()->talkEnd, c.wake);
    // Both are checked although one alone saw the player or was hit: they have to wake together,
    // which also frees their movement and switches their strike boxes on.
    for (GameObject* d : {a, b}) {
      EXPECT_EQ(Chasing(*d), c.wake) << d->name();
      EXPECT_EQ(d->GetComponent<EnemyMove>()->horStop, !c.wake);
      EXPECT_EQ(d->GetChild(0)->GetComponent<BoxCollider2D>()->enabled(), c.wake);
    }
    PlayerAt(-30, -30);
    world().Destroy(&pair);
    Step(1);
  }
}

TEST_F(ChasersTest, ASquawkerIsRemovedHalfASecondAfterItIsAskedToGo) {
  struct Case {
    const char* kind;
    bool squawks;
  };
  for (const Case& c : {Case{"police", true}, Case{"soldier", false}}) {
    SCOPED_TRACE(c.kind);
    Ref<GameObject> g(&Enemy(c.kind, {0, 0.3f, 0}));
    Step(2);
    g->GetComponent<EnemyDestroy>()->OnDestroyEnemy();
    // 27 steps are 0.45 s, just short of the delay, and the 5 after them bring it to 0.53 s. The
    // soldier has no such delay and has to be gone at the first check.
    Step(27);  // 0.45 s
    EXPECT_EQ(static_cast<bool>(g), c.squawks);
    Step(5);
    EXPECT_FALSE(g) << "gone after 0.5 s";
  }
  // A new one, since the police of the loop above has been removed.
  GameObject& police = Enemy("police", {0, 0.3f, 0});
  Step(2);
  // Reaches the voice by its method name, without needing to know which component provides it.
  link::CallOn(&police, "Say");
  Step(1);
  EXPECT_TRUE(police.GetComponent<AudioSource>()->isPlaying()) << "its voice";
}

}  // namespace
}  // namespace bh::test
