// The attack choice and the range test on a bare boss: a controller and its attacks.
#include <gtest/gtest.h>

#include "bosses/BossAttackController.h"
#include "bosses/BossKickAttack.h"
#include "bosses/BossPunchAttack.h"
#include "bosses/BossShotAttack.h"
#include "common/TestWorld.h"
#include "player/PlayerCondition.h"

namespace bh::test {
namespace {

using T = BossAttack::eAttackType;

// Builds only the ancestors and attack parts the controller needs, with no content loaded. The
// test wires by hand what a template would: each attack's controller reference and its place in
// the controller's list, whose order gives the indices the tests expect.
class BossChoice : public WorldTest {
 protected:
  void Build(std::vector<std::pair<T, int>> kinds) {
    MakeWorld();
    GameObject& gm = world().CreateObject("GameManager");
    gm.AddComponent<PlayerCondition>();
    world().CreateObject("Music", &gm);
    player = &world().CreateObject("player_Tate", &gm);
    player->SetTag("Player");
    GameObject& enemies = world().CreateObject("Enemies", &gm);
    boss = &world().CreateObject("Boss", &enemies);
    ctrl = &world().CreateObject("Controller", boss).AddComponent<BossAttackController>();
    for (auto [type, w] : kinds) {
      GameObject& g = world().CreateObject("Attack", boss);
      // Any type other than PUNCH or SHOT gets the kick component; the type written below is then
      // what the controller sees.
      BossAttack* a = type == T::PUNCH  ? static_cast<BossAttack*>(&g.AddComponent<BossPunchAttack>())
                      : type == T::SHOT ? static_cast<BossAttack*>(&g.AddComponent<BossShotAttack>())
                                        : static_cast<BossAttack*>(&g.AddComponent<BossKickAttack>());
      a->m_attackType = type;
      a->m_attackWeight = w;
      a->m_attackController.Reset(ctrl);
      a->m_maxAttackRange = 2.0f;
      ctrl->m_attackList.emplace_back(a);
    }
  }
  GameObject* player = nullptr;
  GameObject* boss = nullptr;
  BossAttackController* ctrl = nullptr;
};

// The weights sum to 4 and the shot holds 2 of them, hence 0.5. Over 4000 draws the standard
// deviation is about 0.008, so the 0.03 margin is nearly four of them.
TEST_F(BossChoice, ShotWithDoubleWeightIsDrawnHalfTheTime) {
  Build({{T::PUNCH, 1}, {T::KICK, 1}, {T::SHOT, 2}});
  int shots = 0;
  constexpr int N = 4000;
  for (int i = 0; i < N; ++i) shots += ctrl->GetRandomAttackType(ctrl->m_attackList) == T::SHOT;
  EXPECT_NEAR(static_cast<double>(shots) / N, 0.5, 0.03);
}

// The list holds punch 0, kick 1, shot 2 and kick 3. Despite its weight of 5 the shot must never
// come up, and a kind absent from the list yields -1.
TEST_F(BossChoice, RandomIndexNeverReturnsTheExcludedShot) {
  Build({{T::PUNCH, 1}, {T::KICK, 1}, {T::SHOT, 5}, {T::KICK, 1}});
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) seen.insert(ctrl->GetRandomAttackIndex(T::SHOT));
  EXPECT_EQ(seen, (std::set<int>{0, 1}));  // the second kick maps to the first of its kind
  EXPECT_EQ(ctrl->GetAttackTypeIndex(T::CHARGE), -1);
}

// With a range of 2, a player at exactly 2.0 on either side is out and one at 1.99 is in, so the
// sign of the offset must not matter.
TEST_F(BossChoice, RangeIsStrictlyLess) {
  Build({{T::PUNCH, 1}});
  Step(1);
  auto* a = ctrl->m_attackList[0].get();
  for (auto [dx, in] : std::vector<std::pair<float, bool>>{{1.99f, true}, {2.0f, false}, {-2.0f, false}, {-1.5f, true}}) {
    player->transform().SetPosition({dx, 0, 0});
    EXPECT_EQ(a->isInAttackRange(), in) << dx;
  }
}

}  // namespace
}  // namespace bh::test
