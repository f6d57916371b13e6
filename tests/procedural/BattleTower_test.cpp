// The battle tower in the test stage: the creator on a child of the stage root, the game's
// floor template, so each floor's enemies sit three levels below the stage root.
#include <gtest/gtest.h>

#include <set>

#include "common/StageFixture.h"
#include "enemies/EnemyStatus.h"
#include "procedural/BattleTowerCreate.h"
#include "procedural/BattleTowerManager.h"
#include "enemies/TrackingPlayer.h"
#include "stage/gimmicks/EnemyManager.h"

namespace bh::test {
namespace {

class BattleTower : public StageTest {
 protected:
  void Build() {
    BuildStage({.content = GameContent(), .group = "Tower", .sound = false, .tate = false, .clock = false});
    // Below y = 0, the height above which a fourth floor is added, so the tower keeps its three
    // starting floors until a test lifts the player.
    player->transform().SetPosition({-2.6f, -0.3f, 0});
    GameObject& floor = world().CreateObject("Floor", gm);
    floor.SetLayer(7);
    floor.AddComponent<BoxCollider2D>().SetSize({7.6f, 0.5f});
    floor.transform().SetPosition({0, -0.65f, 0});
    // The creator is added while its object is inactive, so ButtleTower is already set when the
    // object becomes active. The step that follows lets it build the first floors.
    pieces->SetActive(false);
    creator = &pieces->AddComponent<BattleTowerCreate>();
    creator->ButtleTower = world().LoadTemplate("procedural/battle_floor");
    pieces->SetActive(true);
    Step(1);
  }
  // Collects the floors in child order, lowest first, which is why tests can use the front as
  // floor 1 and index 1 as floor 2. The list is a snapshot: call it again after floors have been
  // added.
  [[nodiscard]] std::vector<BattleTowerManager*> Floors() const {
    std::vector<BattleTowerManager*> out;
    for (const auto& c : pieces->children())
      if (auto* m = c->GetComponent<BattleTowerManager>()) out.push_back(m);
    return out;
  }
  BattleTowerCreate* creator = nullptr;
};

TEST_F(BattleTower, ThreeFloorsStandAtTheStartAndOneMoreComesAsThePlayerRises) {
  Build();
  auto floors = Floors();
  ASSERT_EQ(floors.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(floors[static_cast<std::size_t>(i)]->towerID, i + 1);
    // Floors stand 3.5 apart: floor 1 at 3.5 - 3.6 = -0.1, floor 2 at 3.4 and floor 3 at 6.9.
    EXPECT_NEAR(floors[static_cast<std::size_t>(i)]->transform().position().y, 3.5f * (i + 1) - 3.6f, 1e-5f);
  }
  struct Case {
    float y;
    std::size_t floors;
  };
  // Above the floor three below the top: 3.5 · (tower − 3).
  for (const Case c : {Case{0.0f, 3}, Case{0.01f, 4}, Case{3.5f, 4}, Case{3.6f, 5}}) {
    SCOPED_TRACE(c.y);
    player->transform().SetPosition({0, c.y, 0});
    Step(1);
    // The comparison is strict and the limit rises with the tower. With three floors it is 0, so y
    // = 0 adds nothing and 0.01 adds the fourth; the limit is then 3.5, which 3.5 does not pass
    // and 3.6 does.
    EXPECT_EQ(Floors().size(), c.floors);
  }
  EXPECT_EQ(creator->tower, 5);
}

TEST_F(BattleTower, EachFloorDrawsTwoEnemiesFromItsWholePool) {
  Build();
  std::set<std::string> kinds;
  // Calls AddFloor directly, without the height rule. With the three starting floors this gives
  // 123 floors and 246 draws, enough to expect every template of the pool.
  for (int i = 0; i < 120; ++i) creator->AddFloor();
  Step(1);
  const auto floors = Floors();
  for (BattleTowerManager* f : floors) {
    ASSERT_EQ(f->stageEnemy.size(), 2u);
    for (int side = 0; side < 2; ++side) {
      GameObject* e = f->stageEnemy[static_cast<std::size_t>(side)].get();
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->parent(), &f->gameObject());
      EXPECT_NE(e->GetComponent<EnemyStatus>(), nullptr);
      kinds.insert(e->name());
    }
  }
  // Compares distinct object names with the pool's size, so the templates in the pool need names
  // that differ from one another.
  EXPECT_EQ(kinds.size(), floors.front()->Enemy.size()) << "every template of the pool turns up";
}

TEST_F(BattleTower, AGateOpensOnlyWhenBothEnemiesOfItsFloorAreGoneAndSlidesThreeLeft) {
  Build();
  BattleTowerManager* f = Floors().front();
  GameObject* gate = f->Gate.get();
  ASSERT_NE(gate, nullptr);
  const Vec3 closed = gate->transform().position();
  // The open place is already worked out while the gate is shut, three units left of where it
  // stands.
  EXPECT_EQ(f->movePos, closed - Vec3(3, 0, 0));
  world().Destroy(f->stageEnemy[0].get());
  Step(30);
  EXPECT_FALSE(f->gateOpen) << "one enemy still stands";
  EXPECT_EQ(gate->transform().position(), closed);
  EXPECT_FALSE(Floors()[1]->gateOpen);
  world().Destroy(f->stageEnemy[1].get());
  Step(2);
  ASSERT_TRUE(f->gateOpen);
  Step(15);  // 0.25 s at 4 units a second
  // One step moves the gate 4/60, about 0.07, so the tolerance absorbs roughly one step of
  // difference in when the slide began.
  EXPECT_NEAR(gate->transform().position().x, closed.x - 1.0f, 0.1f);
  // Another 0.75 s would carry the gate 3 units further, 4 in all, past its 3 unit path. The exact
  // comparison below thus shows that it stops on movePos and does not overshoot.
  Step(45);
  EXPECT_EQ(gate->transform().position(), f->movePos) << "put exactly on its open place";
  EXPECT_FALSE(Floors()[1]->gateOpen) << "the other floors stay shut";
}

}  // namespace
}  // namespace bh::test

namespace bh::test {
namespace {

// The scene: the floors' enemies join the stage's registry, so chasers know the player.
TEST(BattleTowerScene, FloorEnemiesJoinTheStageRegistry) {
  // Declared before the world so that it is destroyed after it, and the data folder exists as long
  // as the world does.
  TempDir data;
  WorldOptions o;
  o.contentRoot = GameContent();
  o.dataDir = data.path();
  auto world = CreateGameWorld(o);
  world->LoadSceneNow("battle-tower");
  for (int i = 0; i < 2; ++i) world->Step(1.0f / 60.0f);
  const auto* registry = world->Find("GameManager")->GetComponent<EnemyManager>();
  ASSERT_NE(registry, nullptr);
  // Three starting floors with two enemies each.
  EXPECT_EQ(registry->enemyData.size(), 6u);
  const GameObject* player = world->Find("GameManager/player_Tate");
  for (const EnemyData& d : registry->enemyData) {
    const GameObject* e = d.GetInstance();
    ASSERT_NE(e, nullptr);
    // Only enemies that carry this component chase; the others just have to be registered and
    // alive.
    if (const auto* t = e->GetComponent<TrackingPlayer>()) {
      EXPECT_EQ(t->player.get(), player) << e->name();
    }
  }
}

}  // namespace
}  // namespace bh::test
