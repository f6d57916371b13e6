/*
 * Builds a small stage in code for other tests to derive from. SetUp creates the run state, score,
 * missions, an enemy group and a tagged trigger box as the player, then runs two steps so that
 * tests begin after start-up. Spawn places templates in that group, while Aim and Fly write the
 * run state's flags directly, with no input involved.
 */
#pragma once
// A stage root built by hand ("GameManager" with run state, score and missions) and
// enemies or gimmicks made from the game's templates two levels below it.
#include <gtest/gtest.h>

#include <string>

#include "common/TestWorld.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"
#include "stage/MissionManager.h"
#include "stage/ScoreManager.h"

namespace bh::test {

class StageRootTest : public WorldTest {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld(GameContent());
    auto& status = world().CreateObject("MainStatusManager").AddComponent<MainStatusManager>();
    // Read once here, so a derived fixture has to set stageNumber before it calls this SetUp.
    status.stage = stageNumber;
    root_ = &world().CreateObject("GameManager");
    pc_ = &root_->AddComponent<PlayerCondition>();
    score_ = &root_->AddComponent<ScoreManager>();
    mission_ = &root_->AddComponent<MissionManager>();
    group_ = &world().CreateObject("Enemies", root_);
    playerObj_ = &world().CreateObject("Hand", root_);
    playerObj_->SetTag("Player");
    playerCol_ = &playerObj_->AddComponent<BoxCollider2D>();
    playerCol_->SetIsTrigger(true);
    // Far from the origin, so nothing spawned there meets the player until a test moves it.
    playerObj_->transform().SetPosition(Vec3(-30, -30, 0));
    Step(2);
    // Set after the two steps, so that nothing written during start-up replaces it.
    pc_->attack = 10.0f;
  }
  GameObject& Spawn(const std::string& tmpl, Vec3 pos, Vec3 euler = {0, 0, 0}, GameObject* parent = nullptr) {
    GameObject* g = world().Instantiate(world().LoadTemplate(tmpl), pos, euler, parent ? parent : group_);
    EXPECT_NE(g, nullptr);
    return *g;
  }
  void Aim(bool on) { pc_->isRocketReady = on; }
  void Fly(bool on) { pc_->isRocket = on; }

  int stageNumber = 2;
  GameObject* root_ = nullptr;
  GameObject* group_ = nullptr;
  GameObject* playerObj_ = nullptr;
  BoxCollider2D* playerCol_ = nullptr;
  PlayerCondition* pc_ = nullptr;
  ScoreManager* score_ = nullptr;
  MissionManager* mission_ = nullptr;
};

}  // namespace bh::test
