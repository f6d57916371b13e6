/*
 * Checks what a hit does to an enemy: lost hp, score, the shake, and the death that ends with the
 * object's removal or, for the boss, with the cleared stage. Hits arrive as the callDamage flag,
 * handled when a frame is stepped, or as a trigger contact while the player flies; DamageEffect is
 * called directly where just the shake or the boss's hit count matters. Score and missions belong
 * to the stage and carry over between enemies spawned in one test.
 */
#include "enemies/EnemyStatus.h"

#include "enemies/EnemyDestroy.h"
#include "common/StageFixture.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/DeviceSettings.h"

namespace bh::test {
namespace {

class EnemyStatusTest : public EnemyStageTest {
 protected:
  EnemyStatus& Enemy(const std::string& tmpl = "enemies/tough", float hp = 30.0f) {
    GameObject& g = Spawn(tmpl, {0, 5, 0});
    // Without gravity the enemy stays at height 5, so position checks see nothing but the shake.
    g.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    auto& st = *g.GetComponent<EnemyStatus>();
    st.nowhp = hp;
    Step(1);
    return st;
  }
  BoxCollider2D& Col(EnemyStatus& st) { return *st.col; }
};

TEST_F(EnemyStatusTest, PendingDamageSurvivesAtExactlyAttackAndKillsBelowIt) {
  struct Case {
    float hp;
    // The hit takes 10, and what remains is compared with 10: 20 leaves 10 and survives, while
    // 19.5 leaves 9.5 and counts as a kill, with deathScore and no shake.
    bool survives;
  } cases[] = {{20.0f, true}, {19.5f, false}, {40.0f, true}};
  for (const Case& c : cases) {
    EnemyStatus& st = Enemy("enemies/tough", c.hp);
    const int before = score->otherBouns;
    st.callDamage = true;
    Step(1);
    EXPECT_FLOAT_EQ(st.nowhp, c.hp - 10.0f) << c.hp;
    EXPECT_FALSE(st.callDamage);
    EXPECT_EQ(score->otherBouns - before, c.survives ? st.damegeScore : st.deathScore) << c.hp;
    EXPECT_EQ(st.cillcount, c.survives ? st.cillation : 0) << c.hp;
    EXPECT_EQ(Col(st).enabled(), !c.survives) << "the shake disables the shape";
  }
}

TEST_F(EnemyStatusTest, TriggerHitWhileFlyingDividesByHpRateAndAlwaysPaysDeathScore) {
  EnemyStatus& st = Enemy("enemies/tough", 30.0f);
  st.hpRate = 2;
  // A shape elsewhere on the enemy's body (a detection area) reports the player too: only
  // a player reaching the hit shape hits it.
  Fly(true);
  st.OnTriggerEnter2D(*playerCollider);
  EXPECT_FLOAT_EQ(st.nowhp, 30.0f) << "the player is nowhere near the hit shape";
  Fly(false);
  player->transform().SetPosition(st.transform().position());
  st.OnTriggerEnter2D(*playerCollider);
  EXPECT_FLOAT_EQ(st.nowhp, 30.0f) << "walking into it is not a hit";
  Fly(true);
  // Flying and touching the hit shape now both hold: the 10 damage divided by hpRate 2 takes 5,
  // and deathScore is paid though 25 hp are left.
  st.OnTriggerEnter2D(*playerCollider);
  EXPECT_FLOAT_EQ(st.nowhp, 25.0f);
  EXPECT_EQ(score->otherBouns, st.deathScore);
}

TEST_F(EnemyStatusTest, DuringAimTheShapeIsATriggerOnlyWhenOneHitKills) {
  // A hit takes 10, so 10 and 5 hp end in one hit and the shape lets the player through, while
  // 10.5 would leave a rest and makes it solid during the stop.
  for (float hp : {10.0f, 10.5f, 5.0f}) {
    EnemyStatus& st = Enemy("enemies/tough", hp);
    EXPECT_TRUE(Col(st).isTrigger()) << "outside a time stop the player walks into it";
    Aim(true);
    Step(1);
    EXPECT_EQ(Col(st).isTrigger(), hp <= 10.0f) << hp;
    EXPECT_EQ(st.GetComponent<SpriteRenderer>()->material.name, "stop");
    EXPECT_EQ(st.GetComponent<Animator>()->speed(), 0.0f);
    Aim(false);
    Step(1);
    EXPECT_TRUE(Col(st).isTrigger());
    EXPECT_EQ(st.GetComponent<SpriteRenderer>()->material.name, "nomal");
  }
}

TEST_F(EnemyStatusTest, ShakeJittersShrinkingEndsOnItsStartAndDropsPendingDamage) {
  EnemyStatus& st = Enemy("enemies/tough", 30.0f);
  st.cillation = 3;
  st.direction = {10, 0};
  st.DamageEffect();  // only the heading counts: (0.1, 0)
  const Vec3 start = st.defPos;
  std::vector<float> xs;
  for (int i = 0; i < 3; ++i) {
    st.callDamage = true;
    Step(1);
    xs.push_back(st.transform().position().x - start.x);
  }
  EXPECT_FLOAT_EQ(xs[0], 0.1f);
  // The offset changes sign and shrinks, reaching zero in the third frame, so the shake leaves the
  // enemy where it started.
  EXPECT_FLOAT_EQ(xs[1], -0.05f);
  EXPECT_FLOAT_EQ(xs[2], 0.0f);
  EXPECT_FLOAT_EQ(st.nowhp, 30.0f) << "damage requested during the shake is dropped";
  EXPECT_TRUE(Col(st).enabled());

  st.cillation = 1;
  st.DamageEffect();
  Step(1);
  EXPECT_EQ(st.cillcount, 0);
  EXPECT_EQ(st.transform().position(), st.defPos);
  EXPECT_TRUE(Col(st).enabled()) << "a one-frame shake re-enables the shape in that frame";
}

// Screen shake off: the enemy shakes as before (the run is the same), but is drawn held at
// its rest place; on, it is drawn where it is.
TEST_F(EnemyStatusTest, WithScreenShakeOffTheShakeIsDrawnHeldStill) {
  for (const bool shake : {true, false}) {
    SCOPED_TRACE(shake ? "shake on" : "shake off");
    SettingsOf(world())->Set(DeviceSettings::SCREEN_SHAKE, shake ? 1.0f : 0.0f);
    EnemyStatus& st = Enemy("enemies/tough", 30.0f);
    st.cillation = 3;
    st.direction = {10, 0};
    st.DamageEffect();
    const Vec3 start = st.defPos;
    const SpriteRenderer& sr = *st.GetComponent<SpriteRenderer>();
    const float moved[] = {0.1f, -0.05f, 0.0f};
    for (float x : moved) {
      Step(1);
      EXPECT_FLOAT_EQ(st.transform().position().x - start.x, x);
      // With the setting off the draw shift cancels the offset, for instance 0.1 + (-0.1) = 0; the
      // transform still moves, so play is the same for both settings.
      EXPECT_FLOAT_EQ(st.transform().position().x + sr.drawShift.x - start.x, shake ? x : 0.0f);
    }
    EXPECT_EQ(sr.drawShift, Vec2(0, 0)) << "nothing is left over once the shake ends";
  }
}

TEST_F(EnemyStatusTest, DeathCountsOnceAndTheEndOfTheClipRemovesTheEnemy) {
  EnemyStatus& st = Enemy("enemies/walker", 10.0f);
  // The reference becomes empty once the object is destroyed, which ends the loop below; st must
  // not be used after that.
  Ref<GameObject> obj(&st.gameObject());
  st.callDamage = true;
  Step(2);  // the hit lands after this frame's death check; the death starts on the next
  EXPECT_TRUE(st.deathStart);
  EXPECT_FALSE(Col(st).enabled());
  EXPECT_TRUE(st.GetComponent<Animator>()->GetBool("Death"));
  EXPECT_TRUE(st.GetComponent<EnemyDestroy>()->startDestroy);
  for (int i = 0; i < 120 && obj; ++i) Step(1);
  EXPECT_FALSE(obj) << "the death clip raises isDeath, which removes the enemy";
  EXPECT_EQ(missions->killEnemyNumber, 1);
  EXPECT_EQ(score->otherBouns, 300);
}

TEST_F(EnemyStatusTest, DeathDuringAFlightIsHeldAfterATenthOfASecond) {
  EnemyStatus& st = Enemy("enemies/walker", 10.0f);
  Ref<GameObject> obj(&st.gameObject());
  Animator& anim = *st.GetComponent<Animator>();
  auto& destroy = *st.GetComponent<EnemyDestroy>();
  Fly(true);
  Step(1);
  st.nowhp = 0.0f;
  Step(1);
  EXPECT_TRUE(destroy.deathCheckRunning());
  // At 60 frames per second three frames are 0.05 s, short of the 0.1 s after which the death is
  // held, and six more bring it to 0.15 s.
  Step(3);
  EXPECT_TRUE(anim.enabled());
  Step(6);  // past interval
  // A disabled animator does not play the clip on to isDeath, which is why the enemy stays until
  // the flight ends.
  EXPECT_FALSE(anim.enabled());
  EXPECT_EQ(st.GetComponent<SpriteRenderer>()->material.name, "death");
  EXPECT_TRUE(st.deathEffect->activeSelf());
  Step(120);
  EXPECT_TRUE(obj) << "held: the clip does not finish during the flight";
  Fly(false);
  Step(1);
  EXPECT_FALSE(st.deathEffect->activeSelf());
  for (int i = 0; i < 120 && obj; ++i) Step(1);
  EXPECT_FALSE(obj);
  EXPECT_EQ(missions->killEnemyNumber, 1);
}

class BossStatusTest : public EnemyStatusTest {};

TEST_F(BossStatusTest, ThirdHitInOneStopCancelsAndTheFallClearsTheStageOnce) {
  GameObject& g = Spawn("enemies/boss", {0, 5, 0});
  g.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
  auto& st = *g.GetComponent<EnemyStatus>();
  Step(1);
  EXPECT_EQ(st.col.get(), g.GetChild(3)->GetComponent<BoxCollider2D>());
  Aim(true);
  // hitCount collects hits within one time stop; the third raises the cancel, and leaving the stop
  // sets the count back to 0, so hits in separate stops do not add up.
  st.DamageEffect();
  st.DamageEffect();
  EXPECT_FALSE(pc->isBossCancel);
  st.DamageEffect();
  EXPECT_TRUE(pc->isBossCancel);
  Aim(false);
  Step(1);
  EXPECT_EQ(st.hitCount, 0);

  pc->isBossCancel = false;
  pc->enegy = 10.0f;
  st.nowhp = 0.0f;
  Step(1);
  EXPECT_TRUE(pc->isButtonRock);
  EXPECT_FALSE(pc->isGoal);
  int goals = 0;
  bool was = false;
  for (int i = 0; i < 30; ++i) {
    Step(1);
    // Counts changes from down to up, so a goal that stays up counts once and one raised again
    // would count twice.
    if (pc->isGoal && !was) ++goals;
    was = pc->isGoal;
  }
  EXPECT_EQ(goals, 1);
  EXPECT_TRUE(missions->mission_1);
  EXPECT_LT(pc->enegy, 0.0f);
}

}  // namespace
}  // namespace bh::test
