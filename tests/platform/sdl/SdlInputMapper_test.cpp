/*
 * Feeds hand-made SDL events to the input mapper and checks the touches, vertical axis and escape
 * requests that come out. Small builders fill in just the event fields the tests need. Each test
 * follows the game's rhythm: HandleEvent for what happened, then one TakeFrameTouches per frame.
 * That call also advances the phases, so calling it once more or once less changes what the next
 * one returns. Mouse, pad and keys share finger 0, while real fingers are numbered from 1.
 */
#include "platform/sdl/SdlInputMapper.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace bh {
namespace {

// Positions are window pixels with y growing downwards. The device id defaults to an ordinary
// mouse; SDL_TOUCH_MOUSEID marks the copies SDL makes from touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}
// SDL gives finger positions as fractions of the whole window, bars included, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event Key(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  return e;
}

SDL_Event Axis(Uint8 axis, float v) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  // Scaled by 32767 rather than 32768 so that both 1 and -1 fit in a Sint16.
  e.caxis.value = static_cast<Sint16>(v * 32767.0f);
  return e;
}
SDL_Event PadButton(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  return e;
}
// A stick as SDL reports it: y grows downwards.
std::vector<SDL_Event> Stick(float x, float y) {
  return {Axis(SDL_CONTROLLER_AXIS_LEFTX, x), Axis(SDL_CONTROLLER_AXIS_LEFTY, -y)};
}

class SdlInputMapperTest : public ::testing::Test {
 protected:
  // A 1000x960 window: the 540x960 picture sits 230 px from the left.
  void SetUp() override { m.SetViewport({230, 0, 540, 960}, 1.0f, 1000, 960); }
  // The framework builds a new fixture for each test, so no held button or finger carries over.
  SdlInputMapper m;
};

TEST_F(SdlInputMapperTest, MouseIsFingerZeroThroughPressDragRelease) {
  m.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 330, 60));
  auto t = m.TakeFrameTouches();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].fingerId, 0);
  EXPECT_EQ(t[0].phase, TouchPhase::Began);
  // 330 - 230 = 100 across, and 960 - 60 = 900 up from the bottom.
  EXPECT_EQ(t[0].position, Vec2(100, 900));  // bottom-left origin inside the picture

  // No event came in between: a finger that is still down is reported again as stationary.
  t = m.TakeFrameTouches();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Stationary);

  m.HandleEvent(Mouse(SDL_MOUSEMOTION, 340, 80));
  t = m.TakeFrameTouches();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Moved);
  EXPECT_EQ(t[0].position, Vec2(110, 880));

  m.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 340, 80));
  t = m.TakeFrameTouches();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  // Ended is reported for one frame, after which the finger is gone.
  EXPECT_TRUE(m.TakeFrameTouches().empty());

  // Hovering moves nothing; a click inside one frame still shows its press, then its release.
  m.HandleEvent(Mouse(SDL_MOUSEMOTION, 400, 400));
  EXPECT_TRUE(m.TakeFrameTouches().empty());
  m.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 400, 400));
  m.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 400, 400));
  EXPECT_EQ(m.TakeFrameTouches().at(0).phase, TouchPhase::Began);
  EXPECT_EQ(m.TakeFrameTouches().at(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(m.TakeFrameTouches().empty());
}

TEST_F(SdlInputMapperTest, TouchesGetTheirOwnFingerIdsAndSynthesisedMouseIsIgnored) {
  m.HandleEvent(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f));
  // Were this copy of the first touch taken as a real click, finger 0 would join the list and make
  // three touches.
  m.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 500, 480, SDL_TOUCH_MOUSEID));
  m.HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.25f, 0.0f));
  auto t = m.TakeFrameTouches();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].fingerId, 1);
  // Half of the 1000 px window is 500, less the 230 px bar gives 270. The second finger likewise
  // lands at 250 - 230 = 20, at the very top.
  EXPECT_EQ(t[0].position, Vec2(270, 480));
  EXPECT_EQ(t[1].fingerId, 2);
  EXPECT_EQ(t[1].position, Vec2(20, 960));

  m.HandleEvent(Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f));
  t = m.TakeFrameTouches();
  // A lifted finger stays in the list for the frame that reports its end, next to the one still
  // held.
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  EXPECT_EQ(t[1].phase, TouchPhase::Stationary);
  // The freed id is reused by the next finger.
  m.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  t = m.TakeFrameTouches();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].fingerId, 1);
  EXPECT_EQ(t[0].phase, TouchPhase::Began);
}

TEST_F(SdlInputMapperTest, KeysDriveVerticalAndEscapeAndFocusLossReleasesAll) {
  EXPECT_EQ(m.vertical(), 0.0f);
  m.HandleEvent(Key(SDL_KEYDOWN, SDLK_UP));
  EXPECT_EQ(m.vertical(), 1.0f);
  m.HandleEvent(Key(SDL_KEYDOWN, SDLK_DOWN));
  // Opposite keys held together cancel out; letting go of Up then leaves Down's -1.
  EXPECT_EQ(m.vertical(), 0.0f);
  m.HandleEvent(Key(SDL_KEYUP, SDLK_UP));
  EXPECT_EQ(m.vertical(), -1.0f);

  EXPECT_FALSE(m.TakeEscape());
  m.HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_TRUE(m.TakeEscape());
  // Taking the escape request clears it, so one key press is answered once.
  EXPECT_FALSE(m.TakeEscape());

  m.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 330, 60));
  (void)m.TakeFrameTouches();
  // Down is still held here and the mouse press has already been reported, so the release has to
  // end the finger and bring the axis back to 0.
  m.ReleaseAll();
  auto t = m.TakeFrameTouches();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  EXPECT_EQ(m.vertical(), 0.0f);
}

TEST_F(SdlInputMapperTest, PadAndKeysPlayFingerZeroOnTheKnob) {
  // The knob at (540, 400) with a full pull of 180 px, as in a stage at 1080x1920.
  const KnobTarget knob{{540, 400}, 180};
  // One step of a case: the events are handled first, then a single frame is taken and compared.
  struct Frame {
    std::vector<SDL_Event> events;
    const char* want;  // "phase x y", or "" for no touch
  };
  // Pulls are offsets from the knob in units of its 180 px reach: a stick at 0.3 gives 54 px, so
  // 540 becomes 594. Past full deflection the length is capped: (0.8, 0.8) is about 1.13 long, so
  // each axis gets 180 / 1.414 = 127 px and ends at 667, 527. A sudden drop from 0.9 to 0.4 keeps
  // the old pull, while easing from 1 to 0.8 is followed. An arrow key adds 180 / 12 = 15 px for
  // every frame it is held.
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  } cases[] = {
      {"a stick pull presses on the knob, drags by the stick and lets go where it was",
       {{Stick(0.3f, -0.3f), "began 540 400"},
        {{}, "moved 594 346"},
        {{}, "stationary 594 346"},
        {Stick(0.6f, -0.6f), "moved 648 292"},
        {Stick(0.0f, 0.0f), "ended 648 292"},
        {{}, ""}}},
      {"a stick springing back holds the pull it had",
       {{Stick(0.0f, 0.9f), "began 540 400"},
        {{}, "moved 540 562"},
        {Stick(0.0f, 0.4f), "stationary 540 562"},
        {Stick(0.0f, 0.1f), "ended 540 562"}}},
      {"a slow stick is followed inwards; a full deflection is one full pull",
       {{Stick(-1.0f, 0.0f), "began 540 400"},
        {{}, "moved 360 400"},
        {Stick(-0.8f, 0.0f), "moved 396 400"},
        {Stick(0.8f, 0.8f), "moved 667 527"}}},
      {"a stick in its dead zone presses nothing", {{Stick(0.2f, 0.1f), ""}, {{}, ""}}},
      {"A is a tap on the knob; a stick moved meanwhile does not drag it",
       {{{PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)}, "began 540 400"},
        {Stick(0.9f, 0.0f), "stationary 540 400"},
        {{PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)}, "ended 540 400"},
        {Stick(0.0f, 0.0f), ""}}},
      {"Space presses, the arrows pull a twelfth of the reach a frame, releasing Space launches",
       {{{Key(SDL_KEYDOWN, SDLK_SPACE)}, "began 540 400"},
        {{Key(SDL_KEYDOWN, SDLK_DOWN)}, "moved 540 385"},
        {{}, "moved 540 370"},
        {{Key(SDL_KEYUP, SDLK_DOWN), Key(SDL_KEYDOWN, SDLK_RIGHT)}, "moved 555 370"},
        {{Key(SDL_KEYUP, SDLK_SPACE)}, "ended 555 370"},
        {{}, ""}}},
  };
  auto text = [](const std::vector<Touch>& t) -> std::string {
    if (t.empty()) return "";
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].fingerId, 0);
    return std::string(TouchPhaseName(t[0].phase)) + " " + std::to_string(static_cast<int>(t[0].position.x)) + " " +
           std::to_string(static_cast<int>(t[0].position.y));
  };
  for (const Case& c : cases) {
    // A new mapper for each case, so nothing held at the end of one reaches the next. It needs no
    // viewport because the knob's position is used as given.
    SdlInputMapper pad;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      for (const SDL_Event& e : c.frames[i].events) pad.HandleEvent(e);
      EXPECT_EQ(text(pad.TakeFrameTouches(&knob)), c.frames[i].want) << c.name << ", frame " << i;
    }
  }
}

TEST_F(SdlInputMapperTest, TheMouseAndThePadShareFingerZeroOneAtATime) {
  // The knob lies away from the mouse's (100, 900), so the position alone tells which device holds
  // the finger.
  const KnobTarget knob{{100, 100}, 50};
  m.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 330, 60));
  m.HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  auto t = m.TakeFrameTouches(&knob);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].position, Vec2(100, 900)) << "the mouse holds finger 0: the pad waits";
  m.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 330, 60));
  EXPECT_EQ(m.TakeFrameTouches(&knob).at(0).phase, TouchPhase::Ended);
  // The button has been down all along, so the waiting press begins one frame after the mouse's
  // end is reported, with no new event.
  t = m.TakeFrameTouches(&knob);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Began);
  EXPECT_EQ(t[0].position, Vec2(100, 100));
  m.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 330, 60));
  EXPECT_EQ(m.TakeFrameTouches(&knob).at(0).position, Vec2(100, 100)) << "the pad holds it now: the mouse waits";
  // Without a knob (the stage left) the held finger lets go; Start asks for the pause.
  EXPECT_EQ(m.TakeFrameTouches(nullptr).at(0).phase, TouchPhase::Ended);
  m.HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
  EXPECT_TRUE(m.TakeEscape());
}

}  // namespace
}  // namespace bh
