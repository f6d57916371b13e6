// The left-handed layout on a real stage: fingers on the controls where they are drawn play
// the run that the same fingers on the right-handed layout play, frame for frame, so a replay
// recorded either way is the same replay.
#include "platform/ui/HandedLayout.h"

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "app/Replay.h"
#include "common/TestWorld.h"
#include "platform/core/GameObject.h"
#include "platform/services/DeviceSettings.h"

namespace bh::test {
namespace {

constexpr float W = 1080.0f;  // the default screen, one canvas unit a pixel

struct Finger {
  long long frame;
  TouchPhase phase;
  Vec2 at;  // screen pixels, bottom-left origin
};

class HandedLayoutTest : public WorldTest {
 protected:
  // The knob stands off the middle so that its mirror image is somewhere else.
  static constexpr float KNOB_X = 800.0f;

  /// Plays sandbox-goal with these fingers (one finger at a time, id = the gesture's index);
  /// `mapped`: they pass through the layout's mapping as the desktop's do. The state hash.
  std::string Play(bool leftHanded, bool mapped, const std::vector<std::vector<Finger>>& gestures) {
    MakeWorld(GameContent(), 7);
    SettingsOf(world())->Set(DeviceSettings::LEFT_HANDED, leftHanded ? 1.0f : 0.0f);
    PrepareDirectSceneRun(world(), "sandbox-goal");
    world().LoadSceneNow("sandbox-goal");
    GameObject* knob = world().Find("GameManager/HUD/Controls/RocketButton");
    EXPECT_NE(knob, nullptr);
    if (knob) knob->GetComponent<RectTransform>()->anchoredPosition.x = KNOB_X - W * 0.5f;
    auto* layout = world().GetSubsystem<HandedLayout>();
    for (long long f = 0; f < 200; ++f) {
      std::vector<Touch> touches;
      for (std::size_t g = 0; g < gestures.size(); ++g)
        for (const Finger& k : gestures[g])
          if (k.frame == f) touches.push_back(Touch{static_cast<int>(g), k.phase, k.at, {0, 0}});
      world().input().SetFrameTouches(mapped ? layout->MapDeviceTouches(touches) : touches);
      world().Step(1.0f / 60.0f);
    }
    return StateHash(world());
  }

  /// A jump, a knob pull (down and to the right) and a star button tap, with the controls
  /// where the layout draws them: `shown(x)` gives a control's drawn centre.
  static std::vector<std::vector<Finger>> Gestures(float (*shown)(float)) {
    const Vec2 knob{shown(KNOB_X), 400};
    return {
        {{20, TouchPhase::Began, {shown(150), 200}}, {22, TouchPhase::Ended, {shown(150), 200}}},
        {{60, TouchPhase::Began, knob},
         {62, TouchPhase::Moved, knob + Vec2(40, -80)},
         {64, TouchPhase::Moved, knob + Vec2(70, -160)},
         {66, TouchPhase::Ended, knob + Vec2(70, -160)}},
        {{120, TouchPhase::Began, {shown(970), 200}}, {122, TouchPhase::Ended, {shown(970), 200}}},
    };
  }
  static float Same(float x) { return x; }
  static float Mirrored(float x) { return W - x; }
};

TEST_F(HandedLayoutTest, FingersOnTheMirroredControlsPlayTheRightHandedRun) {
  const std::string rightHanded = Play(false, true, Gestures(Same));
  // The same run, left-handed, with the fingers on the mirrored controls.
  EXPECT_EQ(Play(true, true, Gestures(Mirrored)), rightHanded);
  // The gestures matter: unmapped, the mirrored fingers play another run.
  EXPECT_NE(Play(true, false, Gestures(Mirrored)), rightHanded);
  // Scripts (and replays) hold what the game read: the knob side does not change them.
  EXPECT_EQ(Play(true, false, Gestures(Same)), rightHanded);
}

TEST_F(HandedLayoutTest, AFingerKeepsItsControlsShiftAndItsPullAndOneOnAVacatedPlaceIsHeld) {
  MakeWorld(GameContent(), 7);
  SettingsOf(world())->Set(DeviceSettings::LEFT_HANDED, 1.0f);
  PrepareDirectSceneRun(world(), "sandbox-goal");
  world().LoadSceneNow("sandbox-goal");
  world().Find("GameManager/HUD/Controls/RocketButton")->GetComponent<RectTransform>()->anchoredPosition.x = KNOB_X - W * 0.5f;
  world().Step(1.0f / 60.0f);
  auto& layout = *world().GetSubsystem<HandedLayout>();
  ASSERT_EQ(layout.shifts().size(), 4u);
  const float dx = W - 2 * KNOB_X;
  // The pull keeps its direction: a translation by the knob's shift, not a mirror.
  auto out = layout.MapDeviceTouches({Touch{0, TouchPhase::Began, {W - KNOB_X, 400}, {}}});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FLOAT_EQ(out[0].position.x, KNOB_X);
  out = layout.MapDeviceTouches({Touch{0, TouchPhase::Moved, {W - KNOB_X + 300, 100}, {}}});
  EXPECT_FLOAT_EQ(out[0].position.x, KNOB_X + 300);
  EXPECT_FLOAT_EQ(layout.ShownPosition(out[0]).x, W - KNOB_X + 300);
  EXPECT_FLOAT_EQ(layout.shifts()[0].dx, dx);
  // Where the knob is laid out but not drawn, a finger reaches nothing until it lifts.
  out = layout.MapDeviceTouches({Touch{1, TouchPhase::Began, {KNOB_X, 400}, {}}});
  EXPECT_TRUE(out.empty());
  out = layout.MapDeviceTouches({Touch{1, TouchPhase::Ended, {KNOB_X, 400}, {}}});
  EXPECT_TRUE(out.empty());
  // Elsewhere nothing moves.
  out = layout.MapDeviceTouches({Touch{2, TouchPhase::Began, {540, 1500}, {}}});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FLOAT_EQ(out[0].position.x, 540);
  // Right-handed again: nothing is shifted.
  SettingsOf(world())->Set(DeviceSettings::LEFT_HANDED, 0.0f);
  world().Step(1.0f / 60.0f);
  EXPECT_TRUE(layout.shifts().empty());
}

}  // namespace
}  // namespace bh::test
