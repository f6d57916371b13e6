/*
 * Sets up a small stage in a test world and keeps handles to its parts, so that tests can change
 * the run state, step the world and read the results. BuildStage comes first, since the other
 * helpers use the objects it creates. Wiring done there is in place before the first frame. Clear
 * reports go through the record service into a list the test can read.
 */
#pragma once
// A minimal stage: "GameManager" with the run state, score, missions and sound player, its
// music child 0 and the player character as child 1, a clock, a status object, and a
// recording player database.
#include <optional>
#include <vector>

#include "common/TestWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"
#include "player/StageRecordService.h"
#include "player/TateMain.h"
#include "stage/MissionManager.h"
#include "stage/NumberStatusManager.h"
#include "stage/ScoreManager.h"
#include "stage/SoundManager.h"

namespace bh::test {

// Stands in for the player database: it hands out a record the test can edit and keeps each clear
// report in call order. The other calls do nothing, so a ranking callback is never run.
class RecordingRecords : public StageRecordService {
 public:
  struct Stars {
    int chapter, stage;
    bool s1, s2, s3;
  };
  PlayerRecord record;
  std::vector<Stars> stars;

  std::optional<PlayerRecord> playerRecord() const override { return record; }
  void SaveUseFullHealthItem() override {}
  void SaveUseStarItem() override {}
  void RegisterPlayerCondition(PlayerCondition*) override {}
  void SaveClearStar(int chapter, int stage, bool a, bool b, bool c) override { stars.push_back({chapter, stage, a, b, c}); }
  void SetupRankingData(int, int, RankingType, RankingCallback) override {}
  void SaveRankingData(int, int, const std::string&, int, int) override {}
  void SendEvent(const std::string&, const AnalyticsParams&) override {}
};

class StageTest : public WorldTest {
 protected:
  /// Builds the stage; `extra` adds pieces before the first frame.
  void BuildStage(bool easyMode = false, float timer = 120.0f, bool notLimit = false) {
    MakeWorld();
    // The fixture and the world's services share this object, so a test can read the reports the
    // stage files.
    records = std::make_shared<RecordingRecords>();
    records->record.isEasyMode = easyMode;
    world().services().Set<StageRecordService>(records);
    GameObject& status = world().CreateObject("MainStatusManager");
    // The component must be added before the next lines, which reach it through Instance.
    status.AddComponent<MainStatusManager>();
    MainStatusManager::Instance->chapter = 2;
    MainStatusManager::Instance->stage = 3;
    gm = &world().CreateObject("GameManager");
    gm->AddComponent<AudioSource>();
    pc = &gm->AddComponent<PlayerCondition>();
    score = &gm->AddComponent<ScoreManager>();
    missions = &gm->AddComponent<MissionManager>();
    sound = &gm->AddComponent<SoundManager>();
    // Distinct paths let a test tell from the source's clip which effect was played.
    sound->timeStopStartSound.path = "sound/rocket_ready";
    sound->coinPickupSound.path = "sound/coin";
    sound->itemPickupSound.path = "sound/item";
    sound->timeUpSound.path = "sound/beep";
    // The order in which the children are created sets their index: music, then player, then
    // pieces. Moving one of these blocks would shift the others.
    GameObject& music = world().CreateObject("Music", gm);
    music.AddComponent<AudioSource>();
    music.AddComponent<AudioLowPassFilter>();
    player = &world().CreateObject("player_Tate", gm);
    player->SetTag("Player");
    playerCollider = &player->AddComponent<BoxCollider2D>();
    tate = &player->AddComponent<TateMain>();
    pieces = &world().CreateObject("Pieces", gm);
    GameObject& hud = world().CreateObject("HUD");
    clock = &hud.AddComponent<NumberStatusManager>();
    clock->timer = timer;
    clock->notLimit = notLimit;
    clock->pc.Reset(pc);
  }
  /// A piece two levels below "GameManager".
  GameObject& Piece(const std::string& name, Vec3 pos = {0, 0, 0}) {
    GameObject& g = world().CreateObject(name, pieces);
    g.transform().SetPosition(pos);
    return g;
  }
  // Calls the trigger handler directly, so no overlap or physics step is needed.
  void Touch(Component& c) { c.OnTriggerEnter2D(*playerCollider); }

  std::shared_ptr<RecordingRecords> records;
  // These pointers are null until BuildStage runs and refer to the world it made.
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

}  // namespace bh::test
