#include "player/PlayerCollisionDetection_Tate.h"

#include <gtest/gtest.h>

#include "enemies/EnemyStatus.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "common/SandboxFixture.h"

namespace bh::test {
namespace {

class ProbeTest : public SandboxTest {
 protected:
  /// A small box around a world point, with a tag and layer.
  GameObject& Block(const Vec2& at, const char* tag, int layer) {
    GameObject& g = world().CreateObject("Block");
    g.SetTag(tag);
    g.SetLayer(layer);
    g.transform().SetPosition(Vec3{at.x, at.y, 0});
    auto& box = g.AddComponent<BoxCollider2D>();
    box.SetSize({0.1f, 0.1f});
    box.SetIsTrigger(true);  // rays see trigger areas too; a solid one would push the body away
    return g;
  }
  void Hover() {
    // Away from every wall, gravity off, so only the test's blocks are touched.
    tate().RocketReady();
    player().transform().SetPosition(Vec3{0.0f, 3.0f, 0.0f});
    Step(2, DT);
  }
  Vec2 LeftProbe() { return playerPos() + Vec2{-0.21f, 0.4f}; }
};

TEST_F(ProbeTest, TagTable) {
  struct Case {
    const char* tag;
    int layer;
    bool det, abSticking, detEnemy;
  };
  const Case cases[] = {
      {"Ground", 7, true, true, false},      {"Enemy", 13, true, false, true},
      {"Trap", 14, true, false, false},      {"RocketCancel", 14, true, false, false},
      {"Item", 14, false, true, false},      {"Ground", 8, false, true, false},  // layer outside the mask
  };
  for (const Case& c : cases) {
    LoadSandbox();
    Hover();
    det().abSticking = true;
    Block(LeftProbe(), c.tag, c.layer);
    Step(1, DT);
    det().Check();
    EXPECT_EQ(det().leftDet, c.det) << c.tag << " layer " << c.layer;
    EXPECT_EQ(det().abSticking, c.abSticking) << c.tag;
    EXPECT_EQ(det().detEnemy, c.detEnemy) << c.tag;
    EXPECT_FALSE(det().rightDet || det().downDet || det().upDet);
  }
}

TEST_F(ProbeTest, DyingEnemyIsNoObstacleButStillCounts) {
  LoadSandbox();
  Hover();
  GameObject& enemy = world().CreateObject("Enemy");
  GameObject& part = world().CreateObject("Part", &enemy);
  part.SetTag("Enemy");
  part.SetLayer(13);
  part.transform().SetPosition(Vec3{LeftProbe().x, LeftProbe().y, 0});
  auto& box = part.AddComponent<BoxCollider2D>();
  box.SetSize({0.1f, 0.1f});
  box.SetIsTrigger(true);
  // Only its hit points matter here; switched off so it does not start the death itself.
  auto& status = enemy.AddComponent<EnemyStatus>();
  status.SetEnabled(false);
  for (float hp : {0.5f, 1.0f}) {
    status.nowhp = hp;
    Step(1, DT);
    det().Check();
    EXPECT_EQ(det().leftDet, hp >= 1.0f) << hp;
    EXPECT_TRUE(det().detEnemy) << hp;
  }
}

TEST_F(ProbeTest, WhatCannotBeClungToWinsOverALaterGroundProbe) {
  for (const char* tag : {"Trap", "RocketCancel", "Enemy"}) {
    LoadSandbox();
    Hover();
    Block(LeftProbe(), tag, tag[0] == 'E' ? 13 : 14);
    Block(playerPos() + Vec2{0.0f, 0.19f}, "Ground", 7);  // foot probe, checked after the left one
    Step(1, DT);
    det().Check();
    EXPECT_TRUE(det().leftDet && det().downDet) << tag;
    EXPECT_FALSE(det().abSticking) << tag;
  }
}

TEST_F(ProbeTest, FootSensorIsOffInFlightAndStandsOnTheFloor) {
  LoadSandbox();
  EXPECT_TRUE(pc().isGround);
  Collider2D* foot = player().GetChild(1)->GetComponent<Collider2D>();
  pc().isRocket = true;
  Step(2, DT);
  EXPECT_FALSE(foot->enabled());
  EXPECT_FALSE(pc().isGround);
}

}  // namespace
}  // namespace bh::test
