// The boss template in the test stage: a floor, a player on layer 8, and the boss under
// GameManager/Enemies, so every ancestor lookup finds what it does in a real stage.
#include <gtest/gtest.h>

#include <cmath>

#include "bosses/BossAttackColliderOnOff.h"
#include "bosses/BossAttackController.h"
#include "bosses/BossBullet.h"
#include "bosses/BossChargeAttack.h"
#include "bosses/BossShotAttack.h"
#include "common/StageFixture.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/KnockBack.h"
#include "player/PlayerCondition.h"

namespace bh::test {
namespace {

using T = BossAttack::eAttackType;

// Each test builds the stage, then sets the controller's attack index and delay timer directly, so
// the outcome does not hang on a random draw or on waiting. Build may be called repeatedly within
// one test; it refreshes the pointers below, so none kept from an earlier build may be used.
class BossFight : public StageTest {
 protected:
  // The player starts left of the boss, which faces left, so the first frame's sight ray
  // finds it and the boss enters combat.
  void Build(Vec3 playerAt = {-1.0f, 0, 0}) {
    BuildStage({.content = GameContent(), .group = "Enemies", .sound = false, .tate = false, .clock = false});
    player->SetLayer(BossAttackController::PLAYER_LAYER_NUM);
    playerCollider->SetSize({0.5f, 1.0f});
    playerCollider->SetOffset({0, 0.5f});
    player->transform().SetPosition(playerAt);
    GameObject& floor = world().CreateObject("Floor");
    floor.SetLayer(7);
    floor.AddComponent<BoxCollider2D>().SetSize({60.0f, 1.0f});
    floor.transform().SetPosition({0, -0.5f, 0});
    boss = &Spawn("bosses/boss_fighter", {0, 0, 0});
    ctrl = Part("Controller").GetComponent<BossAttackController>();
    anim = boss->GetComponent<Animator>();
    rb = boss->GetComponent<Rigidbody2D>();
    // This first frame runs the sight test, so combat has already begun when Build returns if the
    // player stands in view.
    Step(1, DT);
  }
  GameObject& Part(const char* name) const { return boss->transform().Find(name)->gameObject(); }
  // Gives -1 when the boss has no attack of that kind, so callers must ask only for kinds the
  // template carries.
  int Index(T t) const { return ctrl->GetAttackTypeIndex(t); }
  bool attacking() const { return anim->GetBool("isNowAttack"); }
  float BossX() const { return boss->transform().position().x; }

  GameObject* boss = nullptr;
  BossAttackController* ctrl = nullptr;
  Animator* anim = nullptr;
  Rigidbody2D* rb = nullptr;
};

// The player stands 0.5 away, too near for a shot. The first step only swaps the shot for another
// kind and starts nothing; the second starts that kind, because the timer was left running past
// the delay instead of being reset.
TEST_F(BossFight, ShotInsideItsMinimumRangeGivesWayAtOnceAndTheNextAttackStartsWithoutDelay) {
  Build({-0.5f, 0, 0});
  ASSERT_TRUE(anim->GetBool("isCombat"));
  ctrl->currentAttackIndex(Index(T::SHOT));
  ctrl->m_attackDelayTimer = 5.0f;
  Step(1, DT);
  const BossAttack* next = ctrl->currentAttack();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next->attackType(), T::SHOT);
  EXPECT_FALSE(attacking());
  EXPECT_GT(ctrl->m_attackDelayTimer, 5.0f) << "giving way is not a finish";
  Step(1, DT);
  EXPECT_TRUE(attacking());
  EXPECT_EQ(anim->GetInteger("attackType"), static_cast<int>(next->attackType()));
}

// The pose stops attacks from starting but not the timer. The loop runs for the whole delay plus
// two spare frames, so a single step after the pose ends is enough for the punch to begin.
TEST_F(BossFight, DelayKeepsCountingThroughATimeStopSoTheAttackStartsRightAfter) {
  Build({-0.8f, 0, 0});
  ctrl->currentAttackIndex(Index(T::PUNCH));
  ctrl->m_attackDelayTimer = 0.0f;
  pc->isPose = true;
  const float delay = ctrl->currentAttackDelay();
  const int frames = static_cast<int>(std::ceil(delay / DT)) + 2;
  for (int f = 0; f < frames; ++f) {
    Step(1, DT);
    ASSERT_FALSE(attacking()) << "frame " << f;
  }
  EXPECT_GT(ctrl->m_attackDelayTimer, delay);
  pc->isPose = false;
  Step(1, DT);
  EXPECT_TRUE(attacking());
  EXPECT_EQ(anim->GetInteger("attackType"), static_cast<int>(T::PUNCH));
}

// The height test is strict: 0.40 above gives no jump and 0.41 does. The last case is well high
// enough at 2.0 but lacks the cue, so both conditions are needed.
TEST_F(BossFight, JumpNeedsThePlayerMoreThanFourTenthsAboveAndTheCue) {
  struct Case {
    float above;
    bool allowed;
    bool jumps;
  };
  for (const Case c : {Case{0.40f, true, false}, Case{0.41f, true, true}, Case{2.0f, false, false}}) {
    SCOPED_TRACE(c.above);
    Build();
    ASSERT_TRUE(anim->GetBool("isCombat"));
    boss->transform().SetPosition({0, 0, 0});
    player->transform().SetPosition({-1.0f, c.above, 0});
    // Any leftover vertical speed could lift the boss by itself and pass for a jump.
    rb->SetVelocity({0, 0});
    // A running jump kick: the flags then last until it ends.
    ctrl->currentAttackIndex(Index(T::JUMP_KICK));
    anim->SetBool("isNowAttack", true);
    ctrl->AttackJump = c.allowed;
    // Update is called by hand so that JumpEnter can be read before a world step has the chance to
    // act on it; the step after it shows the flag turning into height.
    ctrl->Update();
    EXPECT_EQ(ctrl->JumpEnter, c.jumps);
    world().Step(DT);
    EXPECT_EQ(boss->transform().position().y > 0.05f, c.jumps) << boss->transform().position().y;
  }
}

TEST_F(BossFight, JumpKickCueLiftsTheBossTowardsAPlayerAbove) {
  Build({-1.5f, 0, 0});
  player->transform().SetPosition({-1.5f, 1.5f, 0});  // out of the sight line now, but combat stays
  ctrl->currentAttackIndex(Index(T::JUMP_KICK));
  ctrl->m_attackDelayTimer = 5.0f;
  const float startY = boss->transform().position().y;
  float top = startY;
  bool jumped = false;
  // The jump waits for a cue inside the animation, so the frame is not fixed; the loop allows up
  // to 60 and stops at the first one that jumps.
  for (int f = 0; f < 60 && !jumped; ++f) {
    Step(1, DT);
    jumped = ctrl->JumpEnter;
  }
  ASSERT_TRUE(jumped) << "the JumpKick animation must allow the jump";
  for (int f = 0; f < 20; ++f) {
    Step(1, DT);
    // Keeps the peak, since the boss may already be falling again when the 20 frames are over.
    top = std::max(top, boss->transform().position().y);
  }
  EXPECT_GT(top, startY + 0.15f);
}

TEST_F(BossFight, CancelCueEndsAnAttackThatNeverFinishes) {
  Build({-0.8f, 0, 0});
  // Without its shape the punch's off cue finishes nothing; only the cancel ends it.
  auto* punch = ctrl->m_attackList[static_cast<std::size_t>(Index(T::PUNCH))].get();
  punch->m_attackCollider.Reset();
  ctrl->currentAttackIndex(Index(T::PUNCH));
  ctrl->m_attackDelayTimer = 5.0f;
  Step(1, DT);
  ASSERT_TRUE(attacking());
  // Stays -1 if the attack outlasts all 90 frames, which the check below reports as a failure.
  int ended = -1;
  for (int f = 0; f < 90 && ended < 0; ++f) {
    Step(1, DT);
    if (!attacking()) ended = f;
  }
  EXPECT_GE(ended, 0) << "the punch never ended";
  EXPECT_GT(ctrl->m_attackDelayTimer, 5.0f) << "a cancel is not a finish";
  // The flag must be used up by the cancel it caused, or it would end the following attack as
  // well.
  EXPECT_FALSE(ctrl->AttackCancel);

  // A cue arriving when nothing runs must not cut the next attack short.
  auto* cues = boss->GetComponent<BossAttackColliderOnOff>();
  ctrl->m_attackDelayTimer = 0.0f;
  cues->SetAttackCancel();
  EXPECT_FALSE(ctrl->AttackCancel);
}

// An unmirrored boss charges towards positive x and a mirrored one towards negative x. A goal at
// -1 is therefore behind the first and ahead of the second, and the four cases cover each facing
// with the goal on both sides.
TEST_F(BossFight, ChargeStopsOnItsFirstStepWhenTheGoalLiesBehind) {
  struct Case {
    bool mirrored;
    float goalOffset;
    bool stops;
  };
  for (const Case c : {Case{false, -1.0f, true}, Case{true, 1.0f, true}, Case{false, 1.0f, false}, Case{true, -1.0f, false}}) {
    SCOPED_TRACE(testing::Message() << "mirrored " << c.mirrored << " goal " << c.goalOffset);
    Build({-3.0f, 4.0f, 0});  // out of sight: the charge is driven by hand
    auto* charge = Part("Charge").GetComponent<BossChargeAttack>();
    boss->GetComponent<SpriteRenderer>()->flipX = c.mirrored;
    anim->Play("ChargeMove");
    // Puts the charge in the middle of its move without the wind-up; the goal is set relative to
    // where the boss stands now, and one Update then has to decide between stopping and moving on.
    charge->m_currentChargeState = BossChargeAttack::eChargeAttackState::MOVE;
    charge->m_moveGoalPosX = BossX() + c.goalOffset;
    charge->m_chargeMoveTimer = 0.2f;
    charge->Update();
    if (c.stops) {
      EXPECT_EQ(charge->m_currentChargeState, BossChargeAttack::eChargeAttackState::STOP);
      // A stop also clears the timer, which was set to 0.2 above so that a forgotten reset would
      // show.
      EXPECT_EQ(charge->m_chargeMoveTimer, 0.0f);
      EXPECT_EQ(rb->velocity().x, 0.0f);
      EXPECT_TRUE(anim->IsInState("ChargeStop"));
    } else {
      EXPECT_EQ(charge->m_currentChargeState, BossChargeAttack::eChargeAttackState::MOVE);
      EXPECT_EQ(rb->velocity().x, c.mirrored ? -charge->m_chargeMoveSpeed : charge->m_chargeMoveSpeed);
    }
  }
}

TEST_F(BossFight, BulletAtALevelPlayerFliesSlightlyUpAndPushesTheWayItFlies) {
  for (const float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    Build({-3.0f, 4.0f, 0});
    auto* shot = Part("Shot").GetComponent<BossShotAttack>();
    boss->GetComponent<SpriteRenderer>()->flipX = side < 0;
    Step(1, DT);  // the muzzle follows the facing
    const Vec3 muzzle = Part("Shot").GetChild(0)->transform().position();
    // Level with the muzzle and 3 units off, so any upward part of the aim can come only from the
    // lift.
    player->transform().SetPosition({muzzle.x + 3.0f * side, muzzle.y, 0});
    shot->Shot();
    GameObject* bullet = shot->m_bullet.get();
    ASSERT_NE(bullet, nullptr);
    auto* bb = bullet->GetComponent<BossBullet>();
    // The aim (3 * side, AIM_LIFT) is scaled to length 1. If the lift were 4, the length would be
    // 5 and the direction (0.6, 0.8) to the right.
    const float len = std::sqrt(9.0f + BossShotAttack::AIM_LIFT * BossShotAttack::AIM_LIFT);
    EXPECT_NEAR(bb->m_moveVector.x, 3.0f * side / len, 1e-5f);
    EXPECT_NEAR(bb->m_moveVector.y, BossShotAttack::AIM_LIFT / len, 1e-5f);
    const float y0 = bullet->transform().position().y;
    Step(10, DT);
    EXPECT_GT(bullet->transform().position().y, y0);
    // The push must follow the flight: a bullet going right sets isRight alone, one going left
    // isLeft alone.
    const KnockBack* kb = bullet->GetComponent<KnockBack>();
    EXPECT_EQ(kb->isRight, side > 0);
    EXPECT_EQ(kb->isLeft, side < 0);
  }
}

// Looks the sounds up through the world's own content, so a path constant that no longer matches a
// file there fails here instead of leaving an attack silent.
TEST_F(BossFight, AttackSoundsResolveAtTheirResourcePaths) {
  Build();
  auto* audio = world().GetSubsystem<AudioSystem>();
  for (const char* path : {BossAttack::PUNCH_SOUUD_PATH, BossAttack::KICK_SOUUD_PATH, BossAttack::CHARGE_SOUUD_PATH}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(audio->Clip(world(), path).loaded());
  }
}

}  // namespace
}  // namespace bh::test
