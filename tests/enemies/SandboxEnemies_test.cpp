// The enemies sandbox end to end: a scripted flight kills one enemy and bounces off a
// tougher one; walking into an enemy outside a time stop costs a barrier.
#include "enemies/EnemyStatus.h"
#include "common/SandboxFixture.h"
#include "stage/MissionManager.h"
#include "stage/ScoreManager.h"
#include "stage/gimmicks/EnemyManager.h"

namespace bh::test {
namespace {

class SandboxEnemiesTest : public SandboxTest {
 protected:
  void Load(const std::string& scene) {
    MakeWorld(GameContent());
    world().LoadSceneNow(scene);
    Step(30, DT);
  }
  EnemyStatus* Status(const char* path) {
    GameObject* g = world().Find(path);
    return g ? g->GetComponent<EnemyStatus>() : nullptr;
  }
};

TEST_F(SandboxEnemiesTest, FlightKillsTheWalkerShakesTheToughAndContactCostsABarrier) {
  Load("sandbox-enemies");
  GameObject* gm = world().Find("GameManager");
  auto& missions = *gm->GetComponent<MissionManager>();
  auto& score = *gm->GetComponent<ScoreManager>();
  ASSERT_EQ(gm->GetComponent<EnemyManager>()->enemyData.size(), 4u);
  Ref<GameObject> walker(world().Find("GameManager/Enemies/Walker"));
  EnemyStatus* tough = Status("GameManager/Enemies/Tough");
  ASSERT_TRUE(walker && tough);
  const int health = pc().health;

  Pull(-240, 0);  // launch to the right along the floor
  Release(-240, 0);
  bool flew = false, shook = false;
  // On this floor the flight would bounce between the walls for a long time: end it once
  // the tough enemy has been hit, as a cancel area would.
  int afterShake = -1;
  for (int i = 0; i < 300 && (i < 10 || pc().isRocket); ++i) {
    if (shook && afterShake < 0) afterShake = i;
    if (afterShake >= 0 && i == afterShake) rocket().RocketCancel();
    Step(1, DT);
    flew = flew || pc().isRocket;
    if (pc().isRocket) {
      EXPECT_EQ(pc().health, health) << "no contact damage while flying";
    }
    shook = shook || tough->cillcount > 0;
  }
  EXPECT_TRUE(flew);
  ASSERT_FALSE(pc().isRocket);
  player().transform().SetPosition(Vec3(-1.0f, 0.3f, 0));  // clear of every enemy
  for (int i = 0; i < 300 && (pc().invincible > 0 || tough->cillcount > 0); ++i) Step(1, DT);
  const int before = pc().health;
  const Vec3 at = tough->transform().position();
  player().transform().SetPosition(Vec3(at.x, at.y - 0.2f, 0));
  Step(3, DT);
  EXPECT_EQ(pc().health, before - 1) << "standing in an enemy outside a time stop";

  for (int i = 0; i < 60 && walker; ++i) Step(1, DT);  // the held death clip plays out
  EXPECT_FALSE(walker) << "flown through and removed";
  EXPECT_EQ(missions.killEnemyNumber, 1);
  EXPECT_GE(score.otherBouns, 300) << "the walker's deathScore";
  EXPECT_TRUE(shook);
  EXPECT_FLOAT_EQ(tough->nowhp, 40.0f) << "one collision costs one hit, not two";

}

TEST_F(SandboxEnemiesTest, BossStageSpawnsItsBossOnlyOnStageTen) {
  Load("sandbox-boss");
  auto* m = world().Find("GameManager")->GetComponent<EnemyManager>();
  EXPECT_TRUE(m->spawnBoss);
  ASSERT_NE(m->bossData.GetInstance(), nullptr);
  EXPECT_TRUE(m->bossData.GetInstance()->GetComponent<EnemyStatus>()->Boss);
  Load("sandbox-enemies");
  EXPECT_FALSE(world().Find("GameManager")->GetComponent<EnemyManager>()->spawnBoss);
}

}  // namespace
}  // namespace bh::test
