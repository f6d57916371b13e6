// A scripted run on the enemies sandbox: a slasher's strike and a wolf's leap each cost the
// walking player one barrier, and the second costs the last one.
#include <gtest/gtest.h>

#include "common/SandboxFixture.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyStatus.h"
#include "enemies/melee/AttackShield.h"
#include "enemies/melee/WolfBite.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "stage/gimmicks/EnemyManager.h"

namespace bh::test {
namespace {

class StruckAndBittenTest : public SandboxTest {
 protected:
  void LoadClearedSandbox() {
    MakeWorld(GameContent());
    world().LoadSceneNow("sandbox-enemies");
    for (const char* path : {"GameManager/Enemies/Walker", "GameManager/Enemies/Tough", "GameManager/Enemies/Upper"})
      world().Destroy(world().Find(path));
    Step(30, DT);
  }
  GameObject& Add(const std::string& kind, Vec3 at) {
    GameObject* group = world().Find("GameManager/Enemies");
    GameObject* g = world().Instantiate(world().LoadTemplate("enemies/melee/" + kind), at, {0, 0, 0}, group);
    EXPECT_NE(g, nullptr);
    world().Find("GameManager")->GetComponent<EnemyManager>()->SetInstantiateEnemy(g, g);
    return *g;
  }
};

TEST_F(StruckAndBittenTest, AStrikeAndABiteEachCostABarrier) {
  LoadClearedSandbox();
  ASSERT_EQ(pc().health, 2);

  Ref<GameObject> slasher(&Add("slasher", {-0.9f, 0.3f, 0}));
  int struckAt = -1;
  for (int f = 0; f < 60 && struckAt < 0; ++f) {
    Step(1, DT);
    if (pc().health == 1) struckAt = f;
  }
  ASSERT_GE(struckAt, 0) << "the slasher's strike never landed";
  EXPECT_GE(struckAt, 14) << "not before the wind-up";
  world().Destroy(slasher.get());
  for (int f = 0; f < 200 && pc().invincible > 0; ++f) Step(1, DT);
  player().transform().SetPosition(Vec3(-1.5f, 0.3f, 0));
  Step(20, DT);
  EXPECT_EQ(pc().health, 1);

  GameObject& wolf = Add("wolfbiter", {0.0f, 0.3f, 0});
  wolf.GetComponent<SpriteRenderer>()->flipX = true;  // facing the player
  bool leapt = false;
  for (int f = 0; f < 120 && pc().health == 1; ++f) {
    Step(1, DT);
    leapt = leapt || wolf.GetComponent<WolfBite>()->startBite;
  }
  EXPECT_TRUE(leapt);
  EXPECT_EQ(pc().health, 0) << "bitten: the last barrier";
  EXPECT_FALSE(pc().isDeath) << "a hit with no barrier left would be the next one";
}

// The character's "Attack" box is what a guarding enemy feels: flown into while it guards, the
// shieldman raises its shield once the flight is over (and still takes the hit).
TEST_F(StruckAndBittenTest, TheGuardingShieldmanRaisesItsShieldWhenTheRocketHitsIt) {
  LoadClearedSandbox();
  GameObject& guard = Add("shieldguard", {0.0f, 0.3f, 0});
  guard.GetComponent<SpriteRenderer>()->flipX = true;  // facing the player
  auto& status = *guard.GetComponent<EnemyStatus>();
  status.nowhp = 30.0f;  // one hit does not kill it: the rocket bounces off
  Step(5, DT);
  ASSERT_TRUE(guard.GetComponent<EnemyDestroy>()->stopDestroy) << "guarding: it sees the player ahead";
  Pull(-240, 0);  // launch to the right, at the shieldman
  Release(-240, 0);
  bool blocked = false;
  for (int f = 0; f < 120 && !blocked; ++f) {
    Step(1, DT);
    blocked = guard.GetComponent<EnemyDestroy>()->blockDestroy;
  }
  ASSERT_TRUE(blocked) << "the rocket's blow reached the guard";
  rocket().RocketCancel();
  Step(3, DT);
  EXPECT_TRUE(guard.GetComponent<AttackShield>()->startShield);
  EXPECT_LT(status.nowhp, 30.0f) << "the guard changes posture, not the hit points";
}

}  // namespace
}  // namespace bh::test
