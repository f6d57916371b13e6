// The shooters on the game's templates: when each one fires, what its projectiles do, and
// that nothing fires or flies while the stage stands still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/PieceSupport.h"
#include "common/StageFixture.h"
#include "enemies/EnemyAttack.h"
#include "enemies/EnemyMove.h"
#include "enemies/EnemyStatus.h"
#include "enemies/shooters/DroneAttack.h"
#include "enemies/shooters/DroneZapperAttack.h"
#include "enemies/shooters/EnemyShooter.h"
#include "enemies/shooters/MafiaGunShot.h"
#include "enemies/shooters/ShooterBullet.h"
#include "enemies/shooters/TurretGunShot.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace bh::test {
namespace {

// Puts the shooters on a floor with a player their sight can find, and counts projectiles as they
// appear. Several tests call SetUp() again for each case, and created_ runs on across those calls,
// so it is compared with an earlier value and not read as the number of shots in one case.
class ShootersTest : public EnemyStageTest {
 protected:
  void SetUp() override {
    EnemyStageTest::SetUp();
    AddFloor(world(), pieces);
    player->SetLayer(8);  // what the sight rays look for
    playerCollider->SetSize({0.4f, 0.8f});
  }
  // Runs one frame after the move without counting. A projectile that appears in that frame is
  // picked up by the next Count(), so FramesToShot() would report it as frame 1.
  void PlayerAt(Vec2 at) {
    player->transform().SetPosition(Vec3(at, 0));
    Step();
  }
  GameObject& Shooter(const std::string& kind, Vec2 at, bool faceLeft = false) {
    GameObject& g = Spawn("enemies/shooters/" + kind, Vec3(at, 0));
    g.GetComponent<SpriteRenderer>()->flipX = faceLeft;
    return g;
  }
  std::vector<ShooterBullet*> Bullets() { return world().FindObjectsOfType<ShooterBullet>(); }
  /// Frames until the next projectile appears (at most `limit`), or -1.
  int FramesToShot(int limit) {
    const std::size_t before = created_;
    for (int i = 1; i <= limit; ++i) {
      Step();
      // Counting after each frame matters, because a projectile that came and went between two
      // counts would be missed.
      Count();
      if (created_ > before) return i;
    }
    return -1;
  }
  /// Counts the projectiles that appeared since the last call (a new one may take a gone
  /// one's address, so they are told apart among the live ones only).
  void Count() {
    // Entries of destroyed projectiles go first; otherwise a new projectile at a reused address
    // could be taken for an old one.
    std::erase_if(live_, [](const Ref<GameObject>& g) { return !g; });
    for (ShooterBullet* b : Bullets()) {
      if (std::any_of(live_.begin(), live_.end(),
                      [&](const Ref<GameObject>& g) { return g.get() == &b->gameObject(); }))
        continue;
      live_.emplace_back(&b->gameObject());
      ++created_;
    }
  }
  std::vector<Ref<GameObject>> live_;
  std::size_t created_ = 0;
};

struct Gunner {
  const char* kind;
  float cycle;  ///< seconds from one shot to the next while it keeps seeing the player
  int damage;
  float muzzleHeight;  ///< above the root, where the projectile leaves
};
const Gunner kGunners[] = {{"mafia", 0.65f, 10, 0.0f}, {"cyber", 3.0f, 10, 0.02f}, {"bigboy", 2.0f, 15, -0.05f}};

// For each gunner, checks that nothing is fired at a player behind it, then the first projectile,
// the time to the second and what becomes of that one.
TEST_F(ShootersTest, GunnerFiresOncePerCycleAtWhatItSeesAheadAndStandsMeanwhile) {
  for (const Gunner& c : kGunners) {
    SCOPED_TRACE(c.kind);
    SetUp();
    const float y = std::string(c.kind) == "bigboy" ? 0.4f : 0.27f;
    GameObject& g = Shooter(c.kind, {0, y});
    PlayerAt({-3, 0});  // behind it
    EXPECT_EQ(FramesToShot(120), -1) << "nothing ahead";
    PlayerAt({4, 0});
    const int first = FramesToShot(60);
    ASSERT_GT(first, 0);
    // Flying ahead at 0.2 units a frame, with the gunner's damage, from its muzzle.
    ShooterBullet* b = Bullets().front();
    EXPECT_EQ(b->moveVec.x, 1.0f);
    EXPECT_EQ(b->GetComponent<EnemyAttack>()->damagePower, c.damage);
    EXPECT_NEAR(b->transform().position().y, g.transform().position().y + c.muzzleHeight, 1e-4f);
    const float x0 = b->transform().position().x;
    Step();
    EXPECT_NEAR(b->transform().position().x - x0, 0.2f, 1e-5f);
    EXPECT_TRUE(g.GetComponent<EnemyMove>()->horStop) << "stands while the cycle runs";
    // The next shot comes one cycle (plus the frame that starts it) later.
    const int second = FramesToShot(240);
    // The single Step() above was not counted, so the shots are second + 1 frames apart. For the
    // mafia 0.65 s is 39 frames, plus the starting frame makes 40, so second should be about 39.
    EXPECT_NEAR((second + 1) / 60.0f, c.cycle + 1 / 60.0f, 1.5f / 60.0f);
    // Held by Ref and not by pointer, because the object is destroyed during the loop and the Ref
    // then tests false.
    Ref<GameObject> last(&Bullets().back()->gameObject());
    // At 0.2 units a frame the projectile needs about 20 frames for the 4 units to the player, so
    // 30 are enough.
    for (int i = 0; i < 30 && last; ++i) Step();
    EXPECT_FALSE(last) << "removed by the player it flew into, before its lifetime";
  }
}

TEST_F(ShootersTest, MafiaShotIsCancelledByDeathDuringTheWindUpButNotAfterIt) {
  struct Case {
    int killAfter;  // frames after the cycle began
    bool fires;
  };
  // Wind-up 0.25 s (15 frames), then the projectile 0.15 s (9 frames) later.
  for (const Case& c : {Case{5, false}, Case{18, true}}) {
    SetUp();
    GameObject& g = Shooter("mafia", {0, 0.27f});
    PlayerAt({4, 0});
    auto* gun = g.GetComponent<MafiaGunShot>();
    // Waits for the cycle to begin instead of assuming a frame, since both kill times are counted
    // from that moment.
    for (int i = 0; i < 60 && !gun->attackFlow; ++i) Step();
    ASSERT_TRUE(gun->attackFlow);
    // The frame that set attackFlow is already the first of the cycle, hence one less. A kill at
    // frame 5 falls inside the 15 frame wind-up; one at frame 18 falls between its end and the
    // shot at about frame 24.
    Step(c.killAfter - 1);
    g.GetComponent<EnemyStatus>()->nowhp = 0;
    EXPECT_EQ(FramesToShot(30) > 0, c.fires) << "killed " << c.killAfter << " frames in";
  }
}

TEST_F(ShootersTest, ProjectileLivesItsLifetimeOutsideTheTimeStopAndPassesThroughEnemies) {
  struct Case {
    const char* bullet;
    float lifeTime;
    Vec2 moveVec;  ///< after the shooter set +1 on its axis
    float perFrame;
  };
  for (const Case& c : {Case{"mafia_bullet", 1, {1, 0}, 0.2f}, Case{"turret_bullet", 1, {0, 1}, 0.05f},
                        Case{"drone_bullet", 5, {1, -1}, 0.035f}}) {
    SCOPED_TRACE(c.bullet);
    SetUp();
    const Vec3 start{0, 15, 0};
    // The enemy stands 0.6 along the flight path on each axis, so its box begins just beyond the
    // start and the projectile has to cross it.
    GameObject& enemy = Piece("OtherEnemy", start + Vec3(c.moveVec, 0) * 0.6f);
    enemy.SetTag("Enemy");
    enemy.AddComponent<BoxCollider2D>().SetSize({1, 1});
    Ref<GameObject> g(&Spawn("enemies/shooters/" + std::string(c.bullet), start, {0, 0, 0}, nullptr));
    auto* b = g->GetComponent<ShooterBullet>();
    // The argument sets only the direction on the projectile's own axis: the turret's moves along
    // y, and the drone's keeps its downward part, giving (1, -1).
    b->SetMoveVec(1);
    EXPECT_EQ(b->moveVec, c.moveVec);
    Step();
    const Vec3 p0 = g->transform().position();
    Step();
    const Vec3 p1 = g->transform().position();
    // Both axes are added up, so the diagonal drone projectile is expected to cover 2 x 0.035 =
    // 0.07 a frame, and the others their plain speed.
    EXPECT_NEAR(std::fabs(p1.x - p0.x) + std::fabs(p1.y - p0.y),
                c.perFrame * (std::fabs(c.moveVec.x) + std::fabs(c.moveVec.y)), 1e-5f);
    pc->isRocketReady = true;  // the time stop holds its lifetime too
    // If the lifetime ran on during these 120 frames, the projectile would be gone before the
    // check below, even the drone's with its 5 s.
    Step(120);
    pc->isRocketReady = false;
    // Two frames were already lived before the stop. With a lifetime of 1 s this reaches frame 58
    // of 60, and the four frames after it reach 62.
    Step(static_cast<int>(c.lifeTime * 60) - 4);
    EXPECT_TRUE(g) << "still there just before its lifetime, through the enemy";
    Step(4);
    EXPECT_FALSE(g) << "gone after its lifetime";
  }
}

TEST_F(ShootersTest, NothingFiresOrFliesDuringATimeStopOrTheRegistryStop) {
  struct Case {
    const char* kind;
    Vec2 at;
    Vec2 playerAt;  // where each kind sees the player
  };
  // The turret fires at the ends of its path, so the player is simply put far aside. The gun drone
  // hovers 3 units up and needs the player near its downward diagonal.
  const Case cases[] = {{"mafia", {0, 0.27f}, {4, 0}},
                        {"cyber", {0, 0.27f}, {4, 0}},
                        {"bigboy", {0, 0.4f}, {4, 0}},
                        {"turret", {0, 1.5f}, {-20, 0}},
                        {"gun_drone", {0, 3}, {-2.5f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    for (const char* stop : {"aim", "fly", "pause", "registry"}) {
      SCOPED_TRACE(stop);
      SetUp();
      GameObject& g = Shooter(c.kind, c.at);
      auto set = [&](bool on) {
        if (std::string(stop) == "aim") pc->isRocketReady = on;
        if (std::string(stop) == "fly") pc->isRocket = on;
        if (std::string(stop) == "pause") pc->isPose = on;
        if (std::string(stop) == "registry") {
          // This stop belongs to the one enemy and not to the stage, yet the living shooter's
          // projectiles are expected to halt with it too.
          g.GetComponent<EnemyAttack>()->attackStop = on;
          g.GetComponent<EnemyMove>()->moveStop = on;
        }
      };
      set(true);
      PlayerAt(c.playerAt);
      // 5 s is longer than the slowest gunner's cycle of 3 s, so a shooter that ignored the stop
      // would have fired.
      EXPECT_EQ(FramesToShot(300), -1) << "fired while stopped";
      set(false);
      ASSERT_GT(FramesToShot(300), 0) << "fires once the stop ends";
      ShooterBullet* b = Bullets().front();
      Step();
      set(true);
      // One frame lets the stop reach the projectile before its position is taken; after that the
      // comparison can be exact.
      Step();
      const Vec3 held = b->transform().position();
      const int before = static_cast<int>(created_);
      Step(20);
      Count();
      EXPECT_EQ(b->transform().position(), held) << "flew while stopped";
      EXPECT_EQ(static_cast<int>(created_), before);
      set(false);
      Step();
      EXPECT_NE(b->transform().position(), held) << "flies on";
    }
  }
}

TEST_F(ShootersTest, DyingShooterLeavesItsProjectilesFlyingThroughTheRegistryStop) {
  GameObject& g = Shooter("gun_drone", {0, 3});
  PlayerAt({-2.5f, 0});
  ASSERT_GT(FramesToShot(120), 0);
  ShooterBullet* b = Bullets().front();
  // Death has to come before the stop: while the shooter lives, the same flag holds its
  // projectiles, as the test above expects.
  g.GetComponent<EnemyStatus>()->nowhp = 0;
  Step(2);
  g.GetComponent<EnemyAttack>()->attackStop = true;
  const Vec3 p = b->transform().position();
  Step(2);
  EXPECT_FALSE(b->timeStop);
  EXPECT_NE(b->transform().position(), p);
}

// Follows the turret for 12 s and uses each change of moveVec as the end of a leg, by which time
// exactly one volley must have been fired.
TEST_F(ShootersTest, TurretFiresOneVolleyDownAndUpAtEachLegEnd) {
  GameObject& g = Shooter("turret", {0, 1.5f});
  auto* move = g.GetComponent<EnemyMove>();
  float heading = move->moveVec;
  int turns = 0, volleysThisLeg = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    const std::size_t before = created_;
    Step();
    Count();
    if (created_ > before) {
      ++volleysThisLeg;
      ASSERT_EQ(created_ - before, 2u);
      EXPECT_TRUE(move->moveStop) << "stands while it fires";
      EXPECT_GT(move->moveDistance, 2 * move->moveDelta) << "at the leg's end";
      auto bullets = Bullets();
      // Takes the last two entries as the new volley, the downward one first. This depends on the
      // search listing projectiles in the order they were created.
      ShooterBullet* down = bullets[bullets.size() - 2];
      ShooterBullet* up = bullets.back();
      EXPECT_EQ(down->moveVec.y, -1.0f);
      EXPECT_EQ(up->moveVec.y, 1.0f);
      EXPECT_LT(down->transform().position().y, g.transform().position().y);
      EXPECT_GT(up->transform().position().y, g.transform().position().y);
      EXPECT_FLOAT_EQ(up->transform().eulerAngles().z, 90.0f);
      const float y = up->transform().position().y;
      // This extra frame is not part of the loop's count, so the run lasts slightly longer than 12
      // s.
      Step();
      EXPECT_NEAR(up->transform().position().y - y, 0.05f, 1e-5f);
      EXPECT_TRUE(down->spriteRenderer->flipX);
      EXPECT_FALSE(up->spriteRenderer->flipX);
    }
    if (move->moveVec != heading) {
      EXPECT_EQ(volleysThisLeg, 1) << "leg " << turns;
      ++turns;
      volleysThisLeg = 0;
      heading = move->moveVec;
    }
  }
  // The check of one volley a leg runs only at a turn, so without this minimum a turret that stood
  // still would pass.
  EXPECT_GE(turns, 3);
}

TEST_F(ShootersTest, DroneFiresAlongItsDiagonalAtMostOnceEveryTwoSeconds) {
  for (bool faceRight : {false, true}) {
    SCOPED_TRACE(faceRight ? "mirrored: faces right" : "faces left");
    SetUp();
    // The drone's picture faces left when it is not flipped, the opposite of the gunners, so the
    // last argument here means facing right.
    GameObject& g = Shooter("gun_drone", {0, 3}, faceRight);
    g.GetComponent<EnemyMove>()->moveSpeed = 0;  // hover in place, the diagonal stays on the player
    const float side = faceRight ? 1.0f : -1.0f;
    PlayerAt({side * 2.6f, 0});
    ASSERT_GT(FramesToShot(60), 0);
    ShooterBullet* b = Bullets().front();
    EXPECT_EQ(b->moveVec, Vec2(side, -1));
    EXPECT_EQ(b->GetComponent<EnemyAttack>()->damagePower, 10);
    const int next = FramesToShot(300);
    // No frame passes uncounted between the two shots, so next is the whole interval: 2 s are 120
    // frames, with up to two more for the next shot to start.
    EXPECT_GE(next, 120) << "reloads for 2 s";
    EXPECT_LE(next, 122);
  }
}

TEST_F(ShootersTest, ZapperLowersItsBodyAndZapsAtEachLegEnd) {
  GameObject& g = Shooter("zap_drone", {0, 3});
  auto* zap = g.GetComponent<DroneZapperAttack>();
  auto* body = g.GetComponent<BoxCollider2D>();
  BoxCollider2D* zapShape = g.GetChild(0)->GetComponent<BoxCollider2D>();
  Step();
  EXPECT_FALSE(zapShape->enabled());
  bool lowered = false, zapped = false, zappedWhileUp = false;
  // Runs until the first zap has come and ended, or for 6 s at most, so the checks after the loop
  // see the drone back at rest.
  for (int i = 0; i < 60 * 6 && !(zapped && !zap->onAttack); ++i) {
    Step();
    const bool down = body->offset() == zap->downOffset;
    lowered = lowered || down;
    zapped = zapped || zapShape->enabled();
    // Collected over the whole run, because the shape being on for a single frame with the body
    // still raised already breaks the rule.
    zappedWhileUp = zappedWhileUp || (zapShape->enabled() && !down);
    if (zapShape->enabled()) {
      EXPECT_TRUE(g.GetComponent<EnemyMove>()->moveStop) << "stands while it zaps";
    }
  }
  EXPECT_TRUE(lowered);
  EXPECT_TRUE(zapped);
  EXPECT_FALSE(zappedWhileUp);
  EXPECT_FALSE(zapShape->enabled());
  EXPECT_EQ(body->offset(), zap->originOffset);

  // Aiming at a leg end: the zap cue waits out the stop before the shape comes on.
  SetUp();
  GameObject& h = Shooter("zap_drone", {0, 3});
  auto* hz = h.GetComponent<DroneZapperAttack>();
  BoxCollider2D* hShape = h.GetChild(0)->GetComponent<BoxCollider2D>();
  BoxCollider2D* hBody = h.GetComponent<BoxCollider2D>();
  // Stops in the first frame with the body lowered, which is before the zap, so the time stop
  // falls between the two.
  for (int i = 0; i < 60 * 6 && hBody->offset() != hz->downOffset; ++i) Step();
  ASSERT_EQ(hBody->offset(), hz->downOffset);
  pc->isRocketReady = true;
  Step(90);
  EXPECT_FALSE(hShape->enabled()) << "zapped during the time stop";
  pc->isRocketReady = false;
  Step(40);
  // Read only at the end of the 40 frames, so the shape must have come on by then and still be on.
  EXPECT_TRUE(hShape->enabled());
}

}  // namespace
}  // namespace bh::test
