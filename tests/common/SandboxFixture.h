#pragma once
// The sandbox scene loaded for tests, with touches by hand.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "common/RecordingStageRecords.h"
#include "common/TestWorld.h"
#include "platform/core/Input.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCollisionDetection_Tate.h"
#include "player/PlayerCondition.h"
#include "player/RocketAction_Tate.h"
#include "player/RocketButton.h"
#include "player/RocketLine_Tate.h"
#include "player/TateMain.h"

namespace bh::test {

/// The sandbox stage, set up and standing still on its floor.
class SandboxTest : public WorldTest {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  void LoadSandbox(std::shared_ptr<RecordingStageRecords> records = nullptr) {
    MakeWorld(GameContent());
    if (records) {
      records->world = &world();
      world().services().Set<StageRecordService>(records);
    }
    world().LoadSceneNow("sandbox");
    Step(30, DT);
  }
  GameObject& player() { return *world().Find("player_Tate"); }
  PlayerCondition& pc() { return *world().Find("GameManager")->GetComponent<PlayerCondition>(); }
  TateMain& tate() { return *player().GetComponent<TateMain>(); }
  RocketAction_Tate& rocket() { return *player().GetComponent<RocketAction_Tate>(); }
  PlayerCollisionDetection_Tate& det() { return *player().GetComponent<PlayerCollisionDetection_Tate>(); }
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
    for (int i = 1; i <= frames; ++i) Finger(TouchPhase::Moved, KX + dx * i / frames, KY + dy * i / frames);
  }
  void Release(float dx, float dy) {
    Finger(TouchPhase::Ended, KX + dx, KY + dy);
    Touches({});
  }
};

}  // namespace bh::test
