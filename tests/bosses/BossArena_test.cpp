// The boss arena run headless: combat by sight, the attack cycle, and the fall that ends the stage.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bosses/BossAttackController.h"
#include "enemies/EnemyStatus.h"
#include "platform/anim/Animator.h"
#include "common/SandboxFixture.h"

namespace bh::test {
namespace {

class BossArena : public WorldTest {
 protected:
  static constexpr float DT = 1.0f / 60.0f;
  void Load() {
    MakeWorld(GameContent());
    records = std::make_shared<RecordingStageRecords>();
    records->world = &world();
    world().services().Set<StageRecordService>(records);
    world().LoadSceneNow("boss-arena");
    ASSERT_NE(MainStatusManager::Instance, nullptr);
    MainStatusManager::Instance->stage = 10;
    Step(1, DT);
    boss = world().Find("GameManager/Enemies/Boss");
    ASSERT_NE(boss, nullptr);
  }
  Animator& anim() { return *boss->GetComponent<Animator>(); }
  PlayerCondition& pc() { return *world().Find("GameManager")->GetComponent<PlayerCondition>(); }
  std::shared_ptr<RecordingStageRecords> records;
  GameObject* boss = nullptr;
};

TEST_F(BossArena, StandingPlayerSeesTheBossEnterCombatAndCycleAttacks) {
  Load();
  std::vector<int> sequence;
  bool combat = false;
  for (int f = 0; f < 60 * 40; ++f) {
    Step(1, DT);
    combat = combat || anim().GetBool("isCombat");
    const int t = anim().GetInteger("attackType");
    if (sequence.empty() || sequence.back() != t) sequence.push_back(t);
  }
  std::string shown;
  for (int t : sequence) shown += std::to_string(t) + " ";
  RecordProperty("attackTypes", shown);
  std::printf("attackType sequence: %s\n", shown.c_str());
  EXPECT_TRUE(combat);
  std::set<int> kinds(sequence.begin(), sequence.end());
  kinds.erase(-1);
  EXPECT_GE(kinds.size(), 2u) << shown;
}

TEST_F(BossArena, HitsUntilItFallsEndTheStageWithTheClearReport) {
  Load();
  EnemyStatus& status = *boss->GetComponent<EnemyStatus>();
  pc().attack = 10.0f;
  for (int f = 0; f < 60 * 20 && !pc().isGoal; ++f) {
    if (f % 20 == 0 && status.nowhp >= 1.0f) status.callDamage = true;
    Step(1, DT);
  }
  EXPECT_TRUE(pc().isGoal);
  bool filed = false;
  for (const std::string& c : records->calls) filed = filed || c.rfind("SaveClearStar 1-10", 0) == 0;
  EXPECT_TRUE(filed) << records->calls.size() << " calls; enegy " << pc().enegy;
}

}  // namespace
}  // namespace bh::test
