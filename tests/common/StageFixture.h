#pragma once
// One stage root for tests, laid out as the stage scenes lay it out, so every lookup by place
// finds what it finds in a real stage: "MainStatusManager"; "GameManager" with the run state,
// score and missions, "Music" as child 0, the player "player_Tate" as child 1 and a group for
// the pieces under test as child 2 (so a piece in the group has the stage root as its
// grandparent); optionally a "HUD" clock; a recording record service.
//
// The tree is built inactive and brought live once its fields are set, as a scene load does:
// no component sees Awake before its fields are in. Tests that add pieces with fields that
// Awake reads do the same with `InactivePiece` and `g.SetActive(true)`.
#include <filesystem>
#include <memory>
#include <string>

#include "common/RecordingStageRecords.h"
#include "common/TestWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"
#include "player/TateMain.h"
#include "stage/MissionManager.h"
#include "stage/NumberStatusManager.h"
#include "stage/ScoreManager.h"
#include "stage/SoundManager.h"

namespace bh::test {

/// What the stage root carries beyond the run state, score and missions.
struct StageSpec {
  std::filesystem::path content = FixtureContent();
  int chapter = 2;
  int stage = 3;
  bool easyMode = false;
  std::string group = "Pieces";  ///< child 2 of "GameManager"
  bool sound = true;             ///< the sound player with its clips; the music's source and filter
  bool tate = true;              ///< the player's TateMain
  bool clock = true;             ///< "HUD" with the stage clock
  float timer = 120.0f;          ///< seconds on the clock
  bool notLimit = false;
};

class StageTest : public WorldTest {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  /// Builds the stage and brings it live; no frame runs.
  void BuildStage(const StageSpec& layout = {}) {
    MakeWorld(layout.content);
    records = std::make_shared<RecordingStageRecords>();
    records->world = &world();
    records->record->isEasyMode = layout.easyMode;
    world().services().Set<StageRecordService>(records);

    GameObject& statusObj = InactiveObject("MainStatusManager");
    status = &statusObj.AddComponent<MainStatusManager>();
    status->chapter = layout.chapter;
    status->stage = layout.stage;

    gm = &InactiveObject("GameManager");
    if (layout.sound) gm->AddComponent<AudioSource>();
    pc = &gm->AddComponent<PlayerCondition>();
    score = &gm->AddComponent<ScoreManager>();
    missions = &gm->AddComponent<MissionManager>();
    if (layout.sound) {
      sound = &gm->AddComponent<SoundManager>();
      sound->timeStopStartSound.path = "sound/rocket_ready";
      sound->coinPickupSound.path = "sound/coin";
      sound->itemPickupSound.path = "sound/item";
      sound->timeUpSound.path = "sound/beep";
    }
    GameObject& music = world().CreateObject("Music", gm);
    if (layout.sound) {
      music.AddComponent<AudioSource>();
      music.AddComponent<AudioLowPassFilter>();
    }
    player = &world().CreateObject("player_Tate", gm);
    player->SetTag("Player");
    playerCollider = &player->AddComponent<BoxCollider2D>();
    if (layout.tate) tate = &player->AddComponent<TateMain>();
    pieces = &world().CreateObject(layout.group, gm);

    GameObject* hud = nullptr;
    if (layout.clock) {
      hud = &InactiveObject("HUD");
      clock = &hud->AddComponent<NumberStatusManager>();
      clock->timer = layout.timer;
      clock->notLimit = layout.notLimit;
      clock->pc.Reset(pc);
    }
    statusObj.SetActive(true);
    gm->SetActive(true);
    if (hud) hud->SetActive(true);
  }
  /// A root object that stays inactive until `SetActive(true)`.
  GameObject& InactiveObject(const std::string& name, GameObject* parent = nullptr) {
    GameObject& g = world().CreateObject(name, parent);
    g.SetActive(false);
    return g;
  }
  /// A live piece in the group, two levels below "GameManager".
  GameObject& Piece(const std::string& name, Vec3 pos = {0, 0, 0}) {
    GameObject& g = world().CreateObject(name, pieces);
    g.transform().SetPosition(pos);
    return g;
  }
  /// A piece in the group that stays inactive until `SetActive(true)`.
  GameObject& InactivePiece(const std::string& name, Vec3 pos = {0, 0, 0}) {
    GameObject& g = Piece(name, pos);
    g.SetActive(false);
    return g;
  }
  /// A template of content/ built in the group (or under `parent`).
  GameObject& Spawn(const std::string& tmpl, Vec3 pos, Vec3 euler = {0, 0, 0}, GameObject* parent = nullptr) {
    GameObject* g = world().Instantiate(world().LoadTemplate(tmpl), pos, euler, parent ? parent : pieces);
    EXPECT_NE(g, nullptr) << tmpl;
    return *g;
  }
  void Touch(Component& c) { c.OnTriggerEnter2D(*playerCollider); }
  void Aim(bool on) { pc->isRocketReady = on; }
  void Fly(bool on) { pc->isRocket = on; }

  std::shared_ptr<RecordingStageRecords> records;
  MainStatusManager* status = nullptr;
  GameObject* gm = nullptr;
  GameObject* player = nullptr;
  GameObject* pieces = nullptr;
  BoxCollider2D* playerCollider = nullptr;
  TateMain* tate = nullptr;
  PlayerCondition* pc = nullptr;
  ScoreManager* score = nullptr;
  MissionManager* missions = nullptr;
  SoundManager* sound = nullptr;
  NumberStatusManager* clock = nullptr;
};

/// The stage of the enemy and gimmick tests: the game's templates under "Enemies", a bare
/// trigger for the player far off, and a run state whose attack is 10.
class EnemyStageTest : public StageTest {
 protected:
  static StageSpec EnemyStage() {
    return {.content = GameContent(), .stage = 2, .group = "Enemies", .sound = false, .tate = false, .clock = false};
  }
  void SetUp() override {
    StageTest::SetUp();
    BuildStage(EnemyStage());
    playerCollider->SetIsTrigger(true);
    player->transform().SetPosition(Vec3(-30, -30, 0));
    Step(2);
    pc->attack = 10.0f;
  }
};

}  // namespace bh::test
