// The boss arena run headless: combat by sight, the attack cycle, and the fall that ends the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "bosses/BossAttackController.h"
#include "enemies/EnemyStatus.h"
#include "platform/anim/Animator.h"
#include "common/SandboxFixture.h"
#include "platform/ui/RectTransform.h"

namespace bh::test {
namespace {

class BossArena : public WorldTest {
 protected:
  static constexpr float DT = 1.0f / 60.0f;
  void Load(const char* scene = "boss-arena", const char* bossPath = "GameManager/Enemies/Boss") {
    MakeWorld(GameContent());
    records = std::make_shared<RecordingStageRecords>();
    records->world = &world();
    world().services().Set<StageRecordService>(records);
    world().LoadSceneNow(scene);
    ASSERT_NE(MainStatusManager::Instance, nullptr);
    MainStatusManager::Instance->stage = 10;
    Step(1, DT);
    boss = world().Find(bossPath);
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

// Both arenas: the fighter's and the aura boss's, whose aura heals it on the way down.
TEST_F(BossArena, HitsUntilItFallsEndTheStageWithTheClearReport) {
  struct Case {
    const char* scene;
    const char* boss;
    const char* clear;
  };
  for (const Case c : {Case{"boss-arena", "GameManager/Enemies/Boss", "SaveClearStar 1-10"},
                       Case{"boss-aura", "GameManager/Enemies/Louis", "SaveClearStar 2-10"}}) {
    SCOPED_TRACE(c.scene);
    Load(c.scene, c.boss);
    EnemyStatus& status = *boss->GetComponent<EnemyStatus>();
    pc().attack = 10.0f;
    for (int f = 0; f < 60 * 20 && !pc().isGoal; ++f) {
      if (f % 20 == 0 && status.nowhp >= 1.0f) status.callDamage = true;
      Step(1, DT);
    }
    EXPECT_TRUE(pc().isGoal);
    bool filed = false;
    for (const std::string& call : records->calls) filed = filed || call.rfind(c.clear, 0) == 0;
    EXPECT_TRUE(filed) << records->calls.size() << " calls; enegy " << pc().enegy;
  }
}

// A person's fight in both arenas: nothing but touches on the knob of the stage HUD. Each
// round waits for the character to stand with energy, presses the knob, pulls it away from
// the boss (the flight goes the other way) and lets go; a character left clinging is dropped
// by a tap. The aura boss heals on the way down, so its fight takes more rounds.
TEST_F(BossArena, KnobTouchesAloneDefeatTheBoss) {
  struct Case {
    const char* scene;
    const char* boss;
  };
  for (const Case c : {Case{"boss-arena", "GameManager/Enemies/Boss"}, Case{"boss-aura", "GameManager/Enemies/Louis"}}) {
    SCOPED_TRACE(c.scene);
    Load(c.scene, c.boss);
    GameObject* knob = world().Find("GameManager/HUD/Controls/RocketButton");
    ASSERT_NE(knob, nullptr);
    const Vec2 rest = knob->GetComponent<RectTransform>()->ScreenRect().center();
    GameObject* player = world().Find("GameManager/player_Tate");
    EnemyStatus& status = *boss->GetComponent<EnemyStatus>();
    std::vector<std::vector<Touch>> plan;  // touches of the coming frames
    int launches = 0;
    bool healed = false;
    float lowest = status.nowhp;
    for (int f = 0; f < 60 * 90 && !pc().isGoal && !pc().isDeath; ++f) {
      if (plan.empty() && !pc().isRocket && !pc().isRocketReady) {
        if (pc().isSticking) {
          plan = {{Touch{0, TouchPhase::Began, rest, {}}}, {Touch{0, TouchPhase::Ended, rest, {}}}, {}};
        } else if (pc().isGround && pc().enegy > 60.0f) {
          const Vec3 b = boss->transform().position(), p = player->transform().position();
          Vec2 d{b.x - p.x, b.y + 0.5f - (p.y + 0.4f)};
          d /= std::max(1e-3f, std::sqrt(d.x * d.x + d.y * d.y));
          const Vec2 pull = rest - d * 150.0f;
          plan = {{Touch{0, TouchPhase::Began, rest, {}}}, {Touch{0, TouchPhase::Moved, rest, {}}}};
          for (int k = 1; k <= 4; ++k) plan.push_back({Touch{0, TouchPhase::Moved, rest + (pull - rest) * (k / 4.0f), {}}});
          plan.push_back({Touch{0, TouchPhase::Stationary, pull, {}}});
          plan.push_back({Touch{0, TouchPhase::Ended, pull, {}}});
          plan.push_back({});
          ++launches;
        }
      }
      if (!plan.empty()) {
        world().input().SetFrameTouches(plan.front());
        plan.erase(plan.begin());
      }
      Step(1, DT);
      healed = healed || status.nowhp > lowest;
      lowest = std::min(lowest, status.nowhp);
    }
    EXPECT_TRUE(pc().isGoal) << launches << " launches; boss hp " << status.nowhp << "; health " << pc().health;
    EXPECT_FALSE(pc().isDeath);
    EXPECT_LT(status.nowhp, 1.0f);
    RecordProperty(std::string("launches ") + c.scene, launches);
    std::printf("%s fight: %d launches%s\n", c.scene, launches, healed ? ", healed in its aura" : "");
  }
}

}  // namespace
}  // namespace bh::test
