// The families sandbox end to end: every enemy in it is registered, and a player who stands
// in a gunner's sight is shot: one barrier a hit, none while aiming.
#include <set>
#include <string>

#include "common/SandboxFixture.h"
#include "enemies/shooters/ShooterBullet.h"
#include "stage/gimmicks/EnemyManager.h"

namespace bh::test {
namespace {

class SandboxFamiliesTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    MakeWorld(GameContent());
    world().LoadSceneNow("sandbox-families");
    Step(30, DT);
  }
  /// Frames until the barriers drop below `health` (at most `limit`), or -1.
  int FramesToHit(int health, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Step(1, DT);
      if (pc().health < health) return i;
    }
    return -1;
  }
};

TEST_F(SandboxFamiliesTest, GunnerInSightShootsOneBarrierAHitAndNoneWhileAiming) {
  // Every kind is placed and registered: enemies sit in the enemy group or one group below it
  // (a family's group, a squad); an enemy's own tagged parts do not count.
  std::size_t enemies = 0;
  std::set<std::string> kinds;
  GameObject* group = world().Find("GameManager/Enemies");
  ASSERT_NE(group, nullptr);
  const auto count = [&](GameObject& g) {
    ++enemies;
    kinds.insert(g.parent()->name() + "/" + g.name());
  };
  for (const auto& child : group->children()) {
    if (child->CompareTag("Enemy")) {
      count(*child);
      continue;
    }
    for (const auto& inner : child->children())
      if (inner->CompareTag("Enemy")) count(*inner);
  }
  EXPECT_EQ(world().Find("GameManager")->GetComponent<EnemyManager>()->enemyData.size(), enemies);
  for (const char* kind : {"Shooters/Mafia", "Shooters/Turret", "Melee/Slasher", "Melee/WolfBiter", "Melee/Guardian",
                           "Chasers/Eagle", "Chasers/Engineer", "Chasers/WallClimber", "DoctorPair/DoctorA", "PoliceSquad/Police1"})
    EXPECT_TRUE(kinds.count(kind)) << kind;

  // On the Mafia gunner's ledge, in front of it.
  GameObject* mafia = world().Find("GameManager/Enemies/Shooters/Mafia");
  ASSERT_NE(mafia, nullptr);
  const Vec3 at = mafia->transform().position();
  player().transform().SetPosition(Vec3(at.x - 1.2f, at.y - 0.27f, 0));
  const int health = pc().health;
  ASSERT_EQ(health, 2);

  const std::size_t shots = world().FindObjectsOfType<ShooterBullet>().size();
  pc().isRocketReady = true;  // aiming: the stage stands still, nothing is fired
  EXPECT_EQ(FramesToHit(health, 120), -1);
  EXPECT_LE(world().FindObjectsOfType<ShooterBullet>().size(), shots);
  pc().isRocketReady = false;

  ASSERT_GT(FramesToHit(health, 120), 0) << "shot";
  EXPECT_EQ(pc().health, health - 1);
  EXPECT_GT(pc().invincible, 0.0f);
  // Invincible for a while after a hit; the next bullet that reaches it once that has run
  // out takes the last barrier.
  ASSERT_GT(FramesToHit(health - 1, 600), 0) << "shot again";
  EXPECT_EQ(pc().health, health - 2);
}

}  // namespace
}  // namespace bh::test
