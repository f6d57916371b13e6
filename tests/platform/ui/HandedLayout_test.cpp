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
  /// Plays sandbox-goal with these fingers (one finger at a time, id = the gesture's index);
  /// `mapped`: they pass through the layout's mapping as the desktop's do. The state hash.
  std::string Play(bool leftHanded, bool mapped, const std::vector<std::vector<Finger>>& gestures) {
    MakeWorld(GameContent(), 7);
    world().SetScreenSize(1080, 1920);
    SettingsOf(world())->Set(DeviceSettings::LEFT_HANDED, leftHanded ? 1.0f : 0.0f);
    PrepareDirectSceneRun(world(), "sandbox-goal");
    world().LoadSceneNow("sandbox-goal");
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
  /// where the layout draws them: `shown(x)` gives a control's drawn centre. The knob stands
  /// in the middle, its own mirror image: its pull must come through as it is.
  static std::vector<std::vector<Finger>> Gestures(float (*shown)(float)) {
    const Vec2 knob{shown(540), 400};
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

TEST_F(HandedLayoutTest, AFingerKeepsItsControlsShiftAndItsDirectionAndOneOnAVacatedPlaceIsHeld) {
  MakeWorld(GameContent(), 7);
  world().SetScreenSize(1080, 1920);
  SettingsOf(world())->Set(DeviceSettings::LEFT_HANDED, 1.0f);
  PrepareDirectSceneRun(world(), "sandbox-goal");
  world().LoadSceneNow("sandbox-goal");
  world().Step(1.0f / 60.0f);
  auto& layout = *world().GetSubsystem<HandedLayout>();
  ASSERT_EQ(layout.shifts().size(), 4u);  // the knob, the two item buttons, the jump button
  EXPECT_FLOAT_EQ(layout.shifts()[0].dx, 0.0f);
  // The star button (laid out at x 970) is drawn at 110; a drag begun there is moved by its
  // shift for its whole life: a translation, so it keeps its direction.
  auto out = layout.MapDeviceTouches({Touch{0, TouchPhase::Began, {110, 200}, {}}});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FLOAT_EQ(out[0].position.x, 970);
  out = layout.MapDeviceTouches({Touch{0, TouchPhase::Moved, {410, 100}, {}}});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FLOAT_EQ(out[0].position.x, 1270);
  EXPECT_FLOAT_EQ(out[0].position.y, 100);
  EXPECT_FLOAT_EQ(layout.ShownPosition(out[0]).x, 410);
  // The knob's pull comes through unmirrored.
  out = layout.MapDeviceTouches({Touch{3, TouchPhase::Began, {540, 400}, {}}, Touch{0, TouchPhase::Ended, {410, 100}, {}}});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FLOAT_EQ(out[0].position.x, 540);
  out = layout.MapDeviceTouches({Touch{3, TouchPhase::Moved, {840, 250}, {}}});
  EXPECT_FLOAT_EQ(out[0].position.x, 840);
  // Where the barrier button is laid out but no longer drawn, a finger reaches nothing
  // until it lifts.
  out = layout.MapDeviceTouches({Touch{1, TouchPhase::Began, {760, 200}, {}}});
  EXPECT_TRUE(out.empty());
  out = layout.MapDeviceTouches({Touch{1, TouchPhase::Ended, {760, 200}, {}}});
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
