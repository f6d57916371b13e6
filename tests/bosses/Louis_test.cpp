// The aura boss template in the test stage: a floor, a player on layer 8 straight ahead of
// the boss, the arena "LouisArea" with one field, and the boss under GameManager/Enemies.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "bosses/aura/LouisAreaField.h"
#include "bosses/aura/LouisAttack.h"
#include "bosses/aura/LouisAura.h"
#include "bosses/aura/LouisGuard.h"
#include "bosses/aura/LouisTeleport.h"
#include "bosses/aura/LouisTracking.h"
#include "common/StageFixture.h"
#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "enemies/EnemyStatus.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace bh::test {
namespace {

// Each test calls Build before it touches the members below, which are null until then, and steers
// the boss by writing public fields of its components and stepping frames. Tests that loop over
// cases call Build again, which points every member at the newly spawned boss.
class Louis : public StageTest {
 protected:
  // The boss starts facing right with the player `playerX` to its right, so with playerX
  // below 30 its first sight ray finds the player.
  void Build(float playerX = 3.0f) {
    BuildStage({.content = GameContent(), .group = "Enemies", .sound = false, .tate = false, .clock = false});
    player->SetLayer(8);
    playerCollider->SetSize({0.4f, 0.4f});
    playerCollider->SetOffset({0, 0.2f});
    player->transform().SetPosition({playerX, -0.2f, 0});
    GameObject& floor = world().CreateObject("Floor");
    floor.SetLayer(7);
    floor.AddComponent<BoxCollider2D>().SetSize({80.0f, 0.5f});
    // The box is 0.5 high, so its top lies at -0.45 + 0.25 = -0.2. The player's collider begins at
    // its own origin (offset 0.2, half height 0.2), so a player placed at y -0.2 stands exactly on
    // the floor.
    floor.transform().SetPosition({0, -0.45f, 0});
    GameObject& area = world().CreateObject("LouisArea");
    field = &world().CreateObject("Field", &area);
    auto& fieldBox = field->AddComponent<BoxCollider2D>();
    fieldBox.SetIsTrigger(true);
    fieldBox.SetSize({60.0f, 20.0f});
    // The field spans x from -30 to 30 and y from -6 to 14, with the boss's start point inside it.
    field->transform().SetPosition({0, 4.0f, 0});
    inField = &field->AddComponent<LouisAreaField>();
    boss = &Spawn("bosses/louis", {0, 0, 0});
    anim = boss->GetComponent<Animator>();
    tracking = boss->GetComponent<LouisTracking>();
    guard = boss->GetComponent<LouisGuard>();
    aura = boss->GetComponent<LouisAura>();
    teleport = boss->GetComponent<LouisTeleport>();
    status = boss->GetComponent<EnemyStatus>();
    destroy = boss->GetComponent<EnemyDestroy>();
    move = boss->GetComponent<EnemyMove>();
    enemyAttack = boss->GetComponent<EnemyAttack>();
    // The attack component sits on the child "Attack" and not on the boss itself, so the template
    // has to keep a child of that name.
    attack = boss->transform().Find("Attack")->gameObject().GetComponent<LouisAttack>();
    // This frame lets the boss look around once, so a test that builds with a near player can
    // assert combat straight after Build.
    Step(1, DT);
  }
  // Rounding keeps a quotient just below a whole number from losing a frame, as a plain cast
  // would.
  void Seconds(float s) { Step(static_cast<int>(std::lround(s / DT)), DT); }
  void SetHp(float hp) {
    status->nowhp = hp;
    Step(1, DT);
  }
  [[nodiscard]] Vec3 BossAt() const { return boss->transform().position(); }
  // Only the sign of the cosine counts: a yaw of 0 gives 1 and means right, 180 gives -1 and means
  // left, and small deviations or a full turn change nothing.
  [[nodiscard]] bool Faces(bool right) const {
    return (std::cos(boss->transform().eulerAngles().y * 3.14159265f / 180.0f) > 0.0f) == right;
  }

  GameObject* boss = nullptr;
  GameObject* field = nullptr;
  LouisAreaField* inField = nullptr;
  Animator* anim = nullptr;
  LouisTracking* tracking = nullptr;
  LouisGuard* guard = nullptr;
  LouisAura* aura = nullptr;
  LouisTeleport* teleport = nullptr;
  LouisAttack* attack = nullptr;
  EnemyStatus* status = nullptr;
  EnemyDestroy* destroy = nullptr;
  EnemyMove* move = nullptr;
  EnemyAttack* enemyAttack = nullptr;
};

TEST_F(Louis, SightStartsCombatForGoodAndTheBackRayTurnsTheBossAbout) {
  Build(40.0f);  // beyond the 30 of sight
  attack->m_attackDelayTime = 1e6f;  // a stroke holds the chase clock
  EXPECT_FALSE(tracking->combat());
  player->transform().SetPosition({5.0f, -0.2f, 0});
  Step(1, DT);
  ASSERT_TRUE(tracking->combat());
  EXPECT_TRUE(tracking->trackingPlayer);
  EXPECT_TRUE(move->instruction) << "the patrol is handed over while chasing";
  Seconds(1.0f);
  EXPECT_GT(BossAt().x, 0.5f) << "chases towards the player";
  // Behind it now: the back ray turns it about.
  player->transform().SetPosition({BossAt().x - 4.0f, -0.2f, 0});
  Step(1, DT);
  EXPECT_TRUE(Faces(false));
  // Out of sight on both sides: the chase ends 3 s after the last sighting, combat stays.
  player->transform().SetPosition({0, 30.0f, 0});
  Seconds(3.1f);
  EXPECT_FALSE(tracking->trackingPlayer);
  EXPECT_FALSE(move->instruction);
  EXPECT_TRUE(tracking->combat());
}

TEST_F(Louis, AttacksDrawAllThreeSwordStrokesAtLeastASecondApart) {
  Build(2.0f);
  teleport->maxTime = 1e6f;  // only the attacks here
  std::set<int> drawn;
  int starts = 0;
  // Both start huge, so the first stroke, which has no predecessor, cannot set the shortest gap.
  float sinceStart = 1e6f, shortestGap = 1e6f;
  bool was = false;
  for (int f = 0; f < 60 * 40; ++f) {
    Step(1, DT);
    sinceStart += DT;
    // Only the frame in which attackStart turns on counts, so a stroke lasting many frames is one
    // start.
    if (attack->attackStart && !was) {
      ++starts;
      shortestGap = std::min(shortestGap, sinceStart);
      sinceStart = 0.0f;
      drawn.insert(anim->GetInteger("AttackType"));
      EXPECT_EQ(anim->GetInteger("AttackType"), static_cast<int>(attack->nowAttackType));
      EXPECT_TRUE(move->horStop);
      EXPECT_TRUE(anim->GetBool("isAttack"));
    }
    was = attack->attackStart;
  }
  // This also backs the gap check below, which would pass on its initial 1e6 if fewer than two
  // strokes had started.
  EXPECT_GE(starts, 10);
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
  // The gap is measured from start to start, so it holds the stroke's own length plus the delay.
  // The extra 0.5 fails a delay that runs from the start of the stroke.
  EXPECT_GT(shortestGap, 1.0f + 0.5f) << "the delay runs from the end cue of the previous stroke";
}

TEST_F(Louis, ASwordShapeIsLiveOnlyWhileItsStrokePlays) {
  Build(2.0f);
  teleport->maxTime = 1e6f;
  // The order matters: the index of a name is the attack type that uses the shape, which the
  // comparison with `live` relies on.
  const char* shapes[] = {"SlashHor", "SlashVer", "Sword"};
  for (int f = 0; f < 60 * 6 && !attack->attackStart; ++f) Step(1, DT);
  ASSERT_TRUE(attack->attackStart);
  Step(2, DT);
  const int live = static_cast<int>(attack->nowAttackType);
  for (int i = 0; i < 3; ++i) {
    const auto* c = boss->transform().Find(shapes[i])->gameObject().GetComponent<BoxCollider2D>();
    EXPECT_EQ(c->enabled(), i == live) << shapes[i];
  }
  for (int f = 0; f < 120 && attack->attackStart; ++f) Step(1, DT);
  ASSERT_FALSE(attack->attackStart) << "the end cue stops the stroke";
  EXPECT_FALSE(move->horStop);
  for (const char* s : shapes) EXPECT_FALSE(boss->transform().Find(s)->gameObject().GetComponent<BoxCollider2D>()->enabled());
}

TEST_F(Louis, AHitIsAnsweredByAGuardOnlyFromIdleWithThePlayerInFront) {
  struct Case {
    const char* name;
    float prob;
    bool playerBehind;
    const char* state;
    bool guards;
  };
  // The first case meets every condition for a guard, and each of the others breaks exactly one:
  // the probability, the player's side or the animator state.
  for (const Case c : {Case{"drawn", 1.0f, false, "Idle", true}, Case{"not drawn", 0.0f, false, "Idle", false},
                       Case{"behind", 1.0f, true, "Idle", false}, Case{"mid-stroke", 1.0f, false, "SlashHor", false}}) {
    SCOPED_TRACE(c.name);
    Build(40.0f);  // no combat: the boss stands still and faces right
    move->moveStop = true;
    teleport->maxTime = 1e6f;
    player->transform().SetPosition({c.playerBehind ? -3.0f : 3.0f, 10.0f, 0});  // seen by no sight ray
    guard->m_damagedProb = c.prob;
    guard->viewLength = 50.0f;
    anim->Play(c.state);
    anim->SetEnabled(false);  // the state stays as set
    player->transform().SetPosition({c.playerBehind ? -3.0f : 3.0f, -0.2f, 0});
    // This is set before the step because the player is back at the height of the sight line, and
    // the case is meant to run without a chase.
    tracking->trackingStop = true;
    status->nowhp -= 10.0f;  // the hit
    Step(1, DT);
    EXPECT_EQ(guard->startGuard, c.guards);
    // Drawing uses up the hit whatever the result, so m_damaged is false for "drawn" and "not
    // drawn". Behind the boss or mid-stroke no draw happens and the flag stays set.
    EXPECT_EQ(guard->m_damaged, c.playerBehind || std::string(c.state) != "Idle") << "answered either way";
    if (!c.guards) continue;
    EXPECT_TRUE(anim->GetBool("isGuard"));
    EXPECT_TRUE(move->horStop);
    EXPECT_TRUE(enemyAttack->attackStop);
    EXPECT_TRUE(destroy->stopDestroy);
    // The checks bracket a guard of about 3 s: still up at 2.9, down at 3.1, and the other
    // components released by 3.35.
    Seconds(2.9f);
    EXPECT_TRUE(guard->startGuard);
    Seconds(0.2f);
    EXPECT_FALSE(guard->startGuard);
    EXPECT_FALSE(anim->GetBool("isGuard"));
    EXPECT_TRUE(move->horStop) << "held through the guard's closing clip";
    Seconds(0.25f);
    EXPECT_FALSE(move->horStop);
    EXPECT_FALSE(enemyAttack->attackStop);
    EXPECT_FALSE(destroy->stopDestroy);
  }
}

TEST_F(Louis, AuraStartsAtSixHitPointsAndHealsToTenThenCoolsDown) {
  // The two values lie on either side of the threshold, and 6 itself has to start the aura.
  for (const float hp : {7.0f, 6.0f}) {
    SCOPED_TRACE(hp);
    Build(40.0f);
    SetHp(hp);
    Step(1, DT);
    EXPECT_EQ(aura->startAura, hp <= 6.0f);
  }
  Build(40.0f);
  SetHp(5.0f);
  Step(1, DT);
  ASSERT_TRUE(aura->startAura);
  EXPECT_TRUE(anim->GetBool("isAura"));
  EXPECT_TRUE(move->moveStop);
  EXPECT_TRUE(tracking->trackingStop);
  EXPECT_TRUE(guard->m_stopGuard);
  int ticks = 0;
  float last = status->nowhp, took = 0.0f;
  // The time limit ends the loop if the aura never does, and the check after it then fails instead
  // of the test hanging.
  while (aura->startAura && took < 10.0f) {
    Step(1, DT);
    took += DT;
    // A tick is a frame in which the hit points rose, so going from 5 to 10 in five ticks means
    // one point each.
    if (status->nowhp > last) ++ticks;
    last = status->nowhp;
  }
  EXPECT_FALSE(aura->startAura);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(destroy->hitPoint, 10);
  EXPECT_NEAR(took, 5.0f, 0.1f) << "one tick a second";
  EXPECT_FALSE(move->moveStop);
  EXPECT_FALSE(tracking->trackingStop);
  EXPECT_FALSE(guard->m_stopGuard);
  EXPECT_TRUE(anim->GetBool("isAttack")) << "it leaves the aura with a stroke";
  // The hit points drop below the threshold again at once, so only the cooldown can hold the aura
  // back: not yet after 14.5 s, started by 15.5 s.
  SetHp(5.0f);
  Seconds(14.5f);
  EXPECT_FALSE(aura->startAura) << "cooling down";
  Seconds(1.0f);
  EXPECT_TRUE(aura->startAura);
}

TEST_F(Louis, AttackTeleportComesEvery25SecondsAndBeforeCombatOnlyWithThePlayerNear) {
  struct Case {
    Vec3 playerAt;
    bool combat;
    bool teleports;
  };
  // Before combat, straight-line distance: 10 is near, 14 is not (above the sight line).
  for (const Case c : {Case{{0, 10.0f, 0}, false, true}, Case{{0, 14.0f, 0}, false, false}, Case{{2.5f, -0.2f, 0}, true, true}}) {
    SCOPED_TRACE(c.playerAt.y);
    Build(40.0f);
    move->moveStop = true;  // stands at the start point, in "Idle"
    player->transform().SetPosition(c.playerAt);
    // With strokes put off this far the boss stays in "Idle" and nothing but the teleport clock
    // decides when it goes.
    attack->m_attackDelayTime = 1e6f;
    Step(1, DT);
    EXPECT_EQ(tracking->combat(), c.combat);
    Seconds(24.5f);
    EXPECT_FALSE(teleport->m_isTeleporting);
    Seconds(1.0f);
    EXPECT_EQ(teleport->m_isTeleporting, c.teleports);
    if (!c.teleports) continue;
    EXPECT_EQ(teleport->m_currentTeleportType, LouisTeleport::eTeleportType::ATTACK);
    EXPECT_TRUE(move->horStop);
    EXPECT_TRUE(destroy->stopDestroy);
    EXPECT_NEAR(BossAt().y, 10.0f, 0.3f) << "risen as it vanishes";
    Seconds(1.45f);
    EXPECT_FALSE(boss->GetComponent<SpriteRenderer>()->enabled());
    const Vec3 p = player->transform().position(), b = BossAt();
    EXPECT_NEAR(std::fabs(b.x - p.x), 2.0f, 1e-3f);
    // The boss arrives 2 units to one side of the player, either level with it or 7 above, and
    // both heights are accepted.
    EXPECT_TRUE(std::fabs(b.y - p.y) < 1e-3f || std::fabs(b.y - p.y - 7.0f) < 1e-3f) << b.y - p.y;
    Seconds(1.75f);
    EXPECT_FALSE(teleport->m_isTeleporting);
    EXPECT_TRUE(boss->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(move->horStop);
    // About 28.7 s have passed and the teleport began near 25, so a clock restarted at its
    // beginning would read over 3 here.
    EXPECT_LT(teleport->teleportStartTime, 1.0f) << "the clock starts again at the end";
    // A boss that landed left of the player has to face right, and one that landed on the right
    // has to face left.
    EXPECT_TRUE(Faces(BossAt().x < p.x)) << "faces the player";
  }
}

TEST_F(Louis, LeavingTheArenaSendsItHomeAtOnceAndTheRegistryStopHoldsTheTeleport) {
  Build(40.0f);
  move->moveStop = true;
  attack->m_attackDelayTime = 1e6f;
  Step(1, DT);
  // The return point is read after the boss has run its first frames and before it is pushed away.
  const Vec2 home = teleport->m_louisReturnPos;
  // A y of 30 is far above the field's top edge at 14, although x 20 is still within its width.
  boss->transform().SetPosition({20.0f, 30.0f, 0});  // pushed out of every field
  Step(2, DT);
  ASSERT_FALSE(inField->inLouis());
  ASSERT_TRUE(teleport->m_isTeleporting);
  EXPECT_EQ(teleport->m_currentTeleportType, LouisTeleport::eTeleportType::RETURN);
  Seconds(0.5f);
  teleport->m_teleportStop = true;  // the registry's stop, mid-step
  Seconds(3.0f);
  EXPECT_FALSE(anim->enabled());
  EXPECT_TRUE(teleport->m_isTeleporting) << "held between its steps";
  // The boss was put at y 30 and home is near the floor, so a height above 25 shows that the step
  // which moves it has not run.
  EXPECT_GT(BossAt().y, 25.0f) << "not yet moved";
  teleport->m_teleportStop = false;
  Seconds(3.5f);
  EXPECT_TRUE(anim->enabled());
  EXPECT_FALSE(teleport->m_isTeleporting);
  EXPECT_NEAR(BossAt().x, home.x, 1e-3f);
  EXPECT_NEAR(BossAt().y, home.y, 0.3f);
  EXPECT_TRUE(inField->inLouis());
}

TEST_F(Louis, ATimeStopFreezesSightAttacksGuardAuraAndTeleportStart) {
  Build(2.0f);
  ASSERT_TRUE(tracking->combat());
  guard->m_damagedProb = 1.0f;
  // This flag is what stops time here. The frame after it runs before the reference values are
  // read, so they are taken with the stop already in force.
  pc->isRocketReady = true;
  Step(1, DT);
  const Vec3 at = BossAt();
  const float attackTime = attack->attackTime;
  // The clock stands just short of 25 and passes it during the stop, reaching about 27.9, yet no
  // teleport may start.
  teleport->teleportStartTime = 24.9f;
  status->nowhp = 5.0f;  // a hit that would start the aura and the guard
  Seconds(3.0f);
  EXPECT_FALSE(attack->attackStart);
  // Exact equality is intended, because the attack clock may not advance by even one frame.
  EXPECT_EQ(attack->attackTime, attackTime);
  EXPECT_FALSE(aura->startAura);
  EXPECT_EQ(status->nowhp, 5.0f);
  EXPECT_FALSE(guard->startGuard);
  EXPECT_FALSE(teleport->m_isTeleporting);
  EXPECT_GT(teleport->teleportStartTime, 27.0f) << "the teleport clock alone runs on";
  EXPECT_NEAR(BossAt().x, at.x, 1e-4f);
  pc->isRocketReady = false;
  Step(2, DT);
  EXPECT_TRUE(aura->startAura) << "and everything resumes after";
}

TEST_F(Louis, FallingSwitchesTheBossOffAndClearsTheStage) {
  Build(2.0f);
  pc->attack = 10.0f;
  status->nowhp = 0.5f;
  // The loop leaves as soon as the goal is set and gives up after 300 frames, when the next check
  // fails.
  for (int f = 0; f < 60 * 5 && !pc->isGoal; ++f) Step(1, DT);
  EXPECT_TRUE(pc->isGoal);
  EXPECT_TRUE(missions->mission_1);
  EXPECT_TRUE(destroy->startDestroy);
  EXPECT_FALSE(anim->enabled());
  // The casts give all five pointers one type, which the braced list needs for the loop to deduce
  // it.
  for (const Component* c : {static_cast<const Component*>(aura), static_cast<const Component*>(teleport),
                             static_cast<const Component*>(tracking), static_cast<const Component*>(guard),
                             static_cast<const Component*>(attack)})
    EXPECT_FALSE(c->enabled()) << c->TypeName();
}

}  // namespace
}  // namespace bh::test
