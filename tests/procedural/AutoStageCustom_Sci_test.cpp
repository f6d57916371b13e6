#include "procedural/AutoStageCustom_Sci.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/TestWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "procedural/AutoBackManager.h"
#include "procedural/AutoTileRender.h"
#include "procedural/TowerRecorder.h"
#include "stage/ItemActBace.h"
#include "stage/ItemAct_Magnet.h"

namespace bh {
namespace {

class TowerStage : public test::WorldTest {
 protected:
  AutoStageCustom_Sci& Load(const std::string& scene, std::uint64_t seed = 1) {
    MakeWorld(test::GameContent(), seed);
    world().LoadSceneNow(scene);
    auto* t = world().FindObjectOfType<AutoStageCustom_Sci>();
    EXPECT_NE(t, nullptr);
    return *t;
  }
  int Children(const char* path) {
    GameObject* g = world().Find(path);
    return g ? g->childCount() : -1;
  }
};

// The fixed scene realises exactly what the generator reports: counts per parent, shapes on tiles.
TEST_F(TowerStage, FixedSceneRealisesTheModel) {
  AutoStageCustom_Sci& tower = Load("tower-fixed", 11);
  TowerRecorder rec;
  tower.SetObserver(&rec);
  Step();
  ASSERT_NE(tower.generator(), nullptr);
  EXPECT_EQ(rec.rows(), tower.Length + 24);
  int enemies = 0, items = 0, objects = 0, ground = 0;
  for (auto& p : rec.placements()) {
    std::string_view parent = TowerPieceParent(p.kind);
    enemies += parent == "Enemy";
    items += parent == "Item";
    objects += parent == "Object";
    ground += parent == "Ground";
  }
  for (int i = 0; i < rec.rows() * 16; ++i) ground += rec.At(i / 16, i % 16).cell.hasObject();
  EXPECT_GT(enemies, 0);
  EXPECT_GT(items, 0);
  EXPECT_EQ(Children("GameManager/Enemy"), enemies);
  EXPECT_EQ(Children("GameManager/Item"), items);
  EXPECT_EQ(Children("GameManager/Object"), objects);
  EXPECT_EQ(Children("GameManager/Ground"), ground);
  ASSERT_NE(world().Find("GameManager/Goal"), nullptr);
  EXPECT_FLOAT_EQ(world().Find("GameManager/Goal")->transform().position().y, 0.4f * tower.Length - 4.2f);

  // Every shaped tile carries its id and cell index; interior ground tiles lost their child.
  int interior = 0;
  for (GameObject* tile : [&] {
         std::vector<GameObject*> v;
         for (auto& c : world().Find("GameManager/Ground")->children()) v.push_back(c.get());
         return v;
       }()) {
    auto* t = tile->GetComponent<AutoTileRender>();
    ASSERT_NE(t, nullptr);
    if (std::abs(tile->transform().position().x) > 3.3f) continue;  // wall piece
    if (rec.At(t->groundID / 16, t->groundID % 16).tileId < 0) continue;  // never shaped
    const auto& e = rec.At(t->groundID / 16, t->groundID % 16);
    EXPECT_EQ(e.tileId, t->tileID);
    if (t->tileID == 0) {
      ++interior;
      EXPECT_EQ(tile->childCount(), 0);
    } else {
      EXPECT_EQ(tile->childCount(), 1);
    }
  }
  EXPECT_GT(interior, 0);
}

// A stand-in climber: the scene's player with its mover switched off, moved by the test.
GameObject& StillPlayer(World& w) {
  GameObject* player = w.Find("GameManager/player_Tate");
  EXPECT_NE(player, nullptr);
  // The test places the character itself: no gravity pulls it back down.
  if (auto* body = player->GetComponent<Rigidbody2D>()) body->SetGravityScale(0.0f);
  return *player;
}

TEST_F(TowerStage, EndlessGrowsOneRowPerFrameNearTheTop) {
  AutoStageCustom_Sci& tower = Load("tower-endless");
  GameObject& player = StillPlayer(world());
  Step();
  ASSERT_NE(tower.generator(), nullptr);
  EXPECT_EQ(tower.generator()->hight(), 40);
  Step(5);
  EXPECT_EQ(tower.generator()->hight(), 40);  // the player is far from the top
  player.transform().SetPosition(Vec3(0, 10, 0));
  Step(10);
  EXPECT_EQ(tower.generator()->hight(), 50);
  Step(30);
  EXPECT_EQ(tower.generator()->hight(), 65);  // 10 > 0.4 * 65 - 16 no longer holds
}

// A long climb keeps the live object count flat, and releasing rows changes no draw.
TEST_F(TowerStage, LongEndlessClimbStaysBounded) {
  auto climb = [&](float releaseBelow, std::size_t* peak) {
    AutoStageCustom_Sci& tower = Load("tower-endless", 77);
    tower.releaseBelow = releaseBelow;
    GameObject& player = StillPlayer(world());
    TowerRecorder rec;
    tower.SetObserver(&rec);
    for (int f = 0; f < 1500; ++f) {
      player.transform().SetPosition(Vec3(0, 0.4f * static_cast<float>(f), 0));
      Step();
      if (peak) *peak = std::max(*peak, tower.liveCount());
    }
    EXPECT_GE(tower.generator()->hight(), 1500);
    std::string text;
    for (auto& p : rec.placements()) text += std::string(TowerPieceName(p.kind)) + std::to_string(p.index) + " ";
    return text + std::to_string(tower.liveCount());
  };
  std::size_t peak = 0;
  const std::string released = climb(24.0f, &peak);
  const std::string kept = climb(0.0f, nullptr);
  EXPECT_EQ(released.substr(0, released.rfind(' ')), kept.substr(0, kept.rfind(' ')));
  // 24 units below plus 16 above the player: about 100 rows of at most 16 cells and pieces.
  EXPECT_LT(peak, 3000u);
  EXPECT_GT(std::stoul(kept.substr(kept.rfind(' ') + 1)), 10000u);
  RecordProperty("peakLive", static_cast<int>(peak));
  RecordProperty("keptLive", kept.substr(kept.rfind(' ') + 1));
  auto* back = world().FindObjectOfType<AutoBackManager>();
  ASSERT_NE(back, nullptr);
  EXPECT_GT(back->hight(), 1000);
  EXPECT_EQ(back->heldRows(), 120u);
  // Its shaping still runs on the held rows: a solid back cell has an id, an open one none.
  const int row = back->hight() - 5;
  int shaped = 0;
  for (int c = 0; c < 16; ++c) shaped += back->ShapeAt(row, c) >= 0;
  EXPECT_GT(shaped, 0);
}

// Generated magnets are the hand-laid item: built from the same template, under "Item", one
// for each the generator reported.
TEST_F(TowerStage, GeneratedMagnetsAreTheMagnetItem) {
  AutoStageCustom_Sci& tower = Load("tower-fixed", 5);
  tower.magnetItem = TemplateRef{"items/magnet", world().content().GetTemplate("items/magnet")};
  ASSERT_FALSE(tower.magnetItem.empty());
  TowerRecorder rec;
  tower.SetObserver(&rec);
  Step();
  int reported = 0;
  for (auto& p : rec.placements()) reported += p.kind == TowerPiece::Magnet;
  int built = 0;
  for (auto& item : world().Find("GameManager/Item")->children())
    if (item->GetComponent<ItemAct_Magnet>()) {
      ++built;
      EXPECT_TRUE(item->CompareTag("Item"));
      EXPECT_NE(item->GetComponent<ItemActBace>(), nullptr);
    }
  EXPECT_GT(reported, 0);
  EXPECT_EQ(built, reported);
}

TEST_F(TowerStage, MissingTilesBuildsNothingAndSaysSo) {
  AutoStageCustom_Sci& tower = Load("tower-fixed");
  tower.Tiles.clear();
  std::vector<std::string> errors;
  auto sub = Log::Subscribe([&](LogLevel level, std::string_view message, std::string_view) {
    if (level == LogLevel::Error) errors.emplace_back(message);
  });
  Step();
  EXPECT_EQ(tower.generator(), nullptr);
  EXPECT_EQ(Children("GameManager/Ground"), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no Tiles"), std::string::npos);
}

}  // namespace
}  // namespace bh
