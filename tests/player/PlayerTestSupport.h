/*
 * Lets a test load the sandbox stage, drive it frame by frame with touches, and read back what the
 * game tried to save or report. The recording service stands in for the real one: it turns saves,
 * ranking requests and events into strings and answers rankings from lists the test can edit. It
 * has to be registered before the scene loads. Each touch helper advances the world itself, so the
 * order of calls in a test is the order of frames.
 */
#pragma once
// The sandbox stage for player tests, a recording record service, and touches by hand.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "common/TestWorld.h"
#include "platform/core/Input.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCollisionDetection_Tate.h"
#include "player/PlayerCondition.h"
#include "player/RocketAction_Tate.h"
#include "player/RocketButton.h"
#include "player/RocketLine_Tate.h"
#include "player/StageRecordService.h"
#include "player/TateMain.h"

namespace bh::test {

/// Records every call; answers ranking requests on the main loop with the lists it holds.
class RecordingStageRecords : public StageRecordService {
 public:
  // Not owned. Needed before the first ranking request, since the answers are posted to it.
  World* world = nullptr;
  std::optional<PlayerRecord> record = PlayerRecord{};
  // An empty list is a ranking without entries; nullopt makes the request answer with null
  // instead.
  std::optional<std::vector<RankingRow>> timeList = std::vector<RankingRow>{};
  std::optional<std::vector<RankingRow>> scoreList = std::vector<RankingRow>{{"a", 10, 5}};
  std::vector<std::string> events;  ///< "NAME key=value ..."
  // Saves and ranking requests in call order. Events are kept apart, and registering a
  // PlayerCondition adds nothing here.
  std::vector<std::string> calls;
  PlayerCondition* registered = nullptr;

  std::optional<PlayerRecord> playerRecord() const override { return record; }
  void SaveUseFullHealthItem() override { calls.push_back("SaveUseFullHealthItem"); }
  void SaveUseStarItem() override { calls.push_back("SaveUseStarItem"); }
  void RegisterPlayerCondition(PlayerCondition* pc) override { registered = pc; }
  void SaveClearStar(int chapter, int stage, bool s1, bool s2, bool s3) override {
    calls.push_back("SaveClearStar " + std::to_string(chapter) + "-" + std::to_string(stage) + " " +
                    std::to_string(s1) + std::to_string(s2) + std::to_string(s3));
  }
  // The list is copied at the request, so editing it afterwards does not change a pending answer.
  // The pointer given to onDone points into that copy and is good only during the callback.
  void SetupRankingData(int, int, RankingType type, RankingCallback onDone) override {
    calls.push_back(type == RankingType::TIME ? "SetupRankingData TIME" : "SetupRankingData SCORE");
    auto list = type == RankingType::TIME ? timeList : scoreList;
    world->Post([list, onDone] { onDone(list ? &*list : nullptr); });
  }
  void SaveRankingData(int chapter, int stage, const std::string& userName, int clearTime, int score) override {
    calls.push_back("SaveRankingData " + std::to_string(chapter) + "-" + std::to_string(stage) + " " + userName + " " +
                    std::to_string(clearTime) + " " + std::to_string(score));
  }
  // Parameters are written in the order they come, and tests compare the whole string, so that
  // order matters.
  void SendEvent(const std::string& name, const AnalyticsParams& params) override {
    std::string e = name;
    for (auto& [k, v] : params)
      e += " " + k + "=" + (std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : std::get<std::string>(v));
    events.push_back(e);
  }
};

/// The sandbox stage, set up and standing still on its floor.
class SandboxTest : public WorldTest {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  // Starts a new world on each call, so references from an earlier one are void. Without `records`
  // no record service is set here.
  void LoadSandbox(std::shared_ptr<RecordingStageRecords> records = nullptr) {
    MakeWorld(GameContent());
    if (records) {
      records->world = &world();
      world().services().Set<StageRecordService>(records);
    }
    world().LoadSceneNow("sandbox");
    // Half a second, enough for the body to come to rest on the floor.
    Step(30, DT);
  }
  // These look the object up on every call, so they follow a newly loaded world, but they need the
  // stage to be loaded.
  GameObject& player() { return *world().Find("player_Tate"); }
  PlayerCondition& pc() { return *world().Find("GameManager")->GetComponent<PlayerCondition>(); }
  TateMain& tate() { return *player().GetComponent<TateMain>(); }
  RocketAction_Tate& rocket() { return *player().GetComponent<RocketAction_Tate>(); }
  PlayerCollisionDetection_Tate& det() { return *player().GetComponent<PlayerCollisionDetection_Tate>(); }
  // Relies on the aim line being the player's first child.
  RocketLine_Tate& line() { return *player().GetChild(0)->GetComponent<RocketLine_Tate>(); }
  RocketButton& knob() { return *world().Find("StageUI/Controls/RocketButton")->GetComponent<RocketButton>(); }
  Vec2 playerPos() { return ToVec2(player().transform().position()); }

  /// One frame with the given touches (screen pixels).
  void Touches(std::vector<Touch> t) {
    world().input().SetFrameTouches(std::move(t));
    Step(1, DT);
  }
  void Finger(TouchPhase phase, float x, float y, int id = 0) { Touches({Touch{id, phase, {x, y}, {0, 0}}}); }
  /// Knob centre in screen pixels (1080 x 1920 screen: canvas units are pixels).
  static constexpr float KX = 540.0f, KY = 400.0f;
  /// Press the knob and pull it by (dx, dy) pixels over a few frames; the finger stays down.
  void Pull(float dx, float dy, int frames = 6) {
    Finger(TouchPhase::Began, KX, KY);
    // The knob measures from the first move, not from the press: Pull(240, 0) moves to 40, 80 and
    // so on up to 240, which counts as 200. With a single frame the pull would count as nothing.
    for (int i = 1; i <= frames; ++i) Finger(TouchPhase::Moved, KX + dx * i / frames, KY + dy * i / frames);
  }
  // The offset is from the knob centre, so pass the same values as the pull to lift the finger
  // where it is.
  void Release(float dx, float dy) {
    Finger(TouchPhase::Ended, KX + dx, KY + dy);
    Touches({});
  }
};

}  // namespace bh::test
