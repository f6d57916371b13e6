/*
 * Loads a generated tower and checks that its enemies fit the places the generator gave them. One
 * test records the placements while the tower is built and compares each big enemy's direction
 * with its record, over three seeds. The other lets the ground enemies run for ten seconds and
 * looks for floor under each of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/TestWorld.h"
#include "enemies/acts/EnemyActGunner.h"
#include "enemies/acts/EnemyAct_Samurai.h"
#include "enemies/acts/EnemyAct_Turn.h"
#include "enemies/acts/EnemyAct_Wolf.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "procedural/AutoStageCustom_Sci.h"
#include "procedural/TowerRecorder.h"

namespace bh::test {

class TowerEnemies : public WorldTest {
 protected:
  void Load(std::uint64_t seed) {
    MakeWorld(GameContent(), seed);
    world().LoadSceneNow("tower-fixed");
    Step();
  }
};

// The generator turns big enemies by their type names and field names: each recorded turn
// must show on the act that was made, with the sprite facing the same way.
TEST_F(TowerEnemies, TurnedBigEnemiesFaceTheWayTheGeneratorTurnedThem) {
  int turned = 0, plain = 0;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    MakeWorld(GameContent(), seed);
    world().LoadSceneNow("tower-fixed");
    TowerRecorder rec;
    // The observer has to be in place before the first step, in which the tower is built, so this
    // test cannot use Load, which steps at once.
    world().FindObjectOfType<AutoStageCustom_Sci>()->SetObserver(&rec);
    Step();
    GameObject* group = world().Find("GameManager/Enemy");
    ASSERT_NE(group, nullptr);
    for (const TowerPlacement& p : rec.placements()) {
      if (p.kind != TowerPiece::BigEnemy) continue;
      GameObject* made = nullptr;
      for (auto& c : group->children()) {
        const Vec3 lp = c->transform().localPosition();
        // A record holds coordinates and no pointer, so the made object is found by its local
        // position, with a small tolerance for rounding.
        if (std::abs(lp.x - p.x) < 1e-4f && std::abs(lp.y - p.y) < 1e-4f) made = c.get();
      }
      ASSERT_NE(made, nullptr) << "row " << p.row;
      bool facesRight = false;
      if (auto* g = made->GetComponent<EnemyActGunner>()) {
        EXPECT_EQ(g->isRight, p.isRight) << "row " << p.row;
        facesRight = g->RayVec.x > 0.0f;
        EXPECT_EQ(facesRight, p.isRight);
      } else if (auto* s = made->GetComponent<EnemyAct_Samurai>()) {
        EXPECT_EQ(s->RayVec < 0.0f, p.flipRayVec) << "row " << p.row;
        facesRight = s->RayVec > 0.0f;
        EXPECT_EQ(made->GetComponent<SpriteRenderer>()->flipX, !facesRight) << "row " << p.row;
      } else {
        ADD_FAILURE() << made->name() << " has no gunner or samurai act";
      }
      (p.isRight ? plain : turned)++;
    }
  }
  // Both counters run over all seeds. Without them the test would pass even if no enemy had been
  // turned, or none left as it was.
  EXPECT_GT(turned, 0);
  EXPECT_GT(plain, 0);
}

// Walkers and runners patrol their ledges without walking off them.
TEST_F(TowerEnemies, GroundEnemiesStayOnTheirLedges) {
  Load(5);
  auto walkers = world().FindObjectsOfType<EnemyAct_Turn>();
  auto runners = world().FindObjectsOfType<EnemyAct_Wolf>();
  ASSERT_FALSE(walkers.empty());
  std::vector<float> startX;
  for (auto* w : walkers) startX.push_back(w->transform().position().x);
  Step(600);
  // A walker with no ledge under it would turn on every frame and get nowhere.
  std::size_t moved = 0;
  // The second condition catches a walker near its start but heading back to it: from 5.0 to 4.8
  // with a positive RayVec the product is negative, so it must have turned. One that is close and
  // heading away is not counted, which is why half of them is enough.
  for (std::size_t i = 0; i < walkers.size(); ++i)
    if (std::abs(walkers[i]->transform().position().x - startX[i]) > 0.3f ||
        walkers[i]->RayVec * (walkers[i]->transform().position().x - startX[i]) < 0.0f)
      ++moved;
  EXPECT_GE(2 * moved, walkers.size()) << moved << " of " << walkers.size() << " walkers patrol";
  auto onGround = [](const Component* c) {
    const Vec3 p = c->transform().position();
    // Looks 0.05 below the enemy's position; 128 is 1 << 7, the mask for layer 7 alone.
    return Physics2D::OverlapPoint({p.x, p.y - 0.05f}, 128) != nullptr;
  };
  for (auto* w : walkers) EXPECT_TRUE(onGround(w)) << w->gameObject().Path();
  for (auto* r : runners) EXPECT_TRUE(onGround(r)) << r->gameObject().Path();
}

}  // namespace bh::test
