// Every enemy template carries what the registry drives and dies for good: killed, it plays
// its death clip, is removed, and creates nothing (no shot, no bomb) meanwhile. The content validator refuses an enemy
// whose controller has no way to raise `isDeath`.
#include <gtest/gtest.h>

#include <fstream>

#include "app/ContentValidator.h"
#include "enemies/EnemyAttack.h"
#include "enemies/EnemyDestroy.h"
#include "enemies/EnemyMove.h"
#include "enemies/EnemyStatus.h"
#include "common/PieceSupport.h"
#include "common/StageFixture.h"

namespace bh::test {
namespace {

namespace fs = std::filesystem;

/// Every template under content/templates/ whose root is an enemy.
std::vector<std::string> EnemyTemplates(World& world, GameObject* parent) {
  std::vector<std::string> out;
  for (const std::string& name : TemplatesIn({""})) {
    GameObject* g = world.Instantiate(world.LoadTemplate(name), {40, 40, 0}, {0, 0, 0}, parent);
    if (g && g->GetComponent<EnemyStatus>()) out.push_back(name);
    if (g) world.Destroy(g);
  }
  return out;
}

class EnemyDeathTest : public EnemyStageTest {};

TEST_F(EnemyDeathTest, KilledEnemyOfEveryTemplateIsRemovedAndCreatesNothing) {
  std::vector<std::string> names = EnemyTemplates(world(), pieces);
  Step(1);
  ASSERT_GE(names.size(), 15u);  // the scan found the enemy folders
  AddFloor(world(), pieces);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Ref<GameObject> enemy(&Spawn(name, {0, 0, 0}));
    EXPECT_TRUE(enemy->GetComponent<EnemyMove>() && enemy->GetComponent<EnemyAttack>() && enemy->GetComponent<EnemyDestroy>())
        << "the registry needs EnemyMove, EnemyAttack and EnemyDestroy on every enemy";
    Step(30);  // alive for a while: the death must also come out of a running cycle
    ASSERT_TRUE(enemy);
    const int objects = ObjectCount(world());
    const int kills = missions->killEnemyNumber;
    enemy->GetComponent<EnemyStatus>()->nowhp = 0.0f;
    int created = -1;
    for (int frame = 0; frame < 300 && enemy; ++frame) {
      Step(1);
      if (created < 0 && ObjectCount(world()) > objects) created = frame;
    }
    EXPECT_LT(created, 0) << "something was created " << created << " frames after the kill";
    // The aura boss's fall switches its animator off for good: it stays, fallen, until the
    // stage it cleared ends.
    if (enemy && enemy->GetComponentByName("LouisAura")) EXPECT_FALSE(enemy->GetComponentByName("Animator")->enabled());
    else EXPECT_FALSE(enemy) << "still there 5 s after the kill";
    EXPECT_EQ(missions->killEnemyNumber, kills + 1);
    pc->isGoal = false;  // a fallen boss clears the stage; the next enemy needs it running
    pc->isPose = false;
    pc->enegy = 100.0f;
    world().ForEachObject([&](GameObject& g) {
      if (g.CompareTag("Enemy") && !g.IsDestroyRequested()) world().Destroy(&g);
    });
    Step(1);
  }
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(EnemyDeathClipCheck, ValidatorRefusesAnEnemyThatCannotRaiseIsDeath) {
  TempDir dir;
  const fs::path c = dir.path();
  Write(c / "animations/dies.json", R"({"parameters":[{"name":"Death","type":"bool"},{"name":"Run","type":"bool"}],
    "states":[{"name":"Walk","loop":true},{"name":"Run","loop":true},
              {"name":"Dying","length":0.5,"properties":[{"time":0.5,"component":"EnemyStatus","field":"isDeath","value":true}]}],
    "transitions":[{"from":"*","to":"Dying","conditions":[{"parameter":"Death","mode":"if"}]},
                   {"from":"Walk","to":"Run","conditions":[{"parameter":"Run","mode":"if"}]}]})");
  // "Run" is reached, but only "Walk" leads to the death clip.
  Write(c / "animations/stuck.json", R"({"parameters":[{"name":"Death","type":"bool"},{"name":"Run","type":"bool"}],
    "states":[{"name":"Walk","loop":true},{"name":"Run","loop":true},
              {"name":"Dying","length":0.5,"properties":[{"time":0.5,"component":"EnemyStatus","field":"isDeath","value":true}]}],
    "transitions":[{"from":"Walk","to":"Dying","conditions":[{"parameter":"Death","mode":"if"}]},
                   {"from":"Walk","to":"Run","conditions":[{"parameter":"Run","mode":"if"}]}]})");
  auto enemy = [](const std::string& controller) {
    return R"({"root":{"name":"E","components":[{"type":"EnemyStatus"},{"type":"Animator","fields":{"controller":")" +
           controller + R"("}}]}})";
  };
  Write(c / "templates/good.json", enemy("animations/dies"));
  Write(c / "templates/stuck.json", enemy("animations/stuck"));
  Write(c / "templates/derived.json", R"({"root":{"name":"D","template":"stuck"}})");
  Write(c / "templates/fixed.json", R"({"root":{"name":"F","template":"stuck",
    "components":[{"type":"Animator","fields":{"controller":"animations/dies"}}]}})");
  Write(c / "templates/mute.json", R"({"root":{"name":"M","components":[{"type":"EnemyStatus"}]}})");
  Write(c / "templates/prop.json", R"({"root":{"name":"P","components":[{"type":"Animator","fields":{"controller":"animations/stuck"}}]}})");
  std::vector<std::string> problems = ValidateContent(c);
  std::sort(problems.begin(), problems.end());
  ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("templates/derived.json: /root: "), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("state \"Run\""), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("templates/mute.json: /root: an enemy needs an Animator"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("templates/stuck.json: /root: "), std::string::npos) << problems[2];
}

}  // namespace
}  // namespace bh::test
