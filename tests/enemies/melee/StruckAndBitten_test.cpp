// A scripted run on the enemies sandbox: a slasher's strike and a wolf's leap each cost the
// walking player one barrier, and the second costs the last one.
#include <gtest/gtest.h>

#include "common/SandboxFixture.h"
#include "enemies/melee/WolfBite.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "stage/gimmicks/EnemyManager.h"

namespace bh::test {
namespace {

class StruckAndBittenTest : public SandboxTest {
 protected:
  GameObject& Add(const std::string& kind, Vec3 at) {
    GameObject* group = world().Find("GameManager/Enemies");
    GameObject* g = world().Instantiate(world().LoadTemplate("enemies/melee/" + kind), at, {0, 0, 0}, group);
    EXPECT_NE(g, nullptr);
    world().Find("GameManager")->GetComponent<EnemyManager>()->SetInstantiateEnemy(g, g);
    return *g;
  }
};

TEST_F(StruckAndBittenTest, AStrikeAndABiteEachCostABarrier) {
  MakeWorld(GameContent());
  world().LoadSceneNow("sandbox-enemies");
  for (const char* path : {"GameManager/Enemies/Walker", "GameManager/Enemies/Tough", "GameManager/Enemies/Upper"})
    world().Destroy(world().Find(path));
  Step(30, DT);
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

}  // namespace
}  // namespace bh::test
