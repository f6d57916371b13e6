#pragma once
// The stage of the enemy family tests: the game's templates on a floor, and the player on
// the player's layer where the enemies' sight rays find it.
#include "common/PieceSupport.h"
#include "common/StageFixture.h"

namespace bh::test {

class FamilyStageTest : public EnemyStageTest {
 protected:
  void SetUp() override {
    EnemyStageTest::SetUp();
    AddFloor(world(), pieces);
    player->SetLayer(8);
    playerCollider->SetSize({0.4f, 0.6f});
  }
  void PlayerAt(float x, float y = 0.3f) { player->transform().SetPosition(Vec3(x, y, 0)); }
};

}  // namespace bh::test
