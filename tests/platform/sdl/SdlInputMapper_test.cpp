#include "platform/sdl/SdlInputMapper.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace bh {
namespace {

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

class SdlInputMapperTest : public ::testing::Test {
 protected:
  // A 1000x960 window: the 540x960 picture sits 230 px from the left.
  void SetUp() override { m.SetViewport({230, 0, 540, 960}, 1.0f, 1000, 960); }
  SdlInputMapper m;
};

TEST_F(SdlInputMapperTest, MouseIsFingerZeroThroughPressDragRelease) {
  m.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 330, 60));
  auto t = m.TakeFrameTouches();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].fingerId, 0);
  EXPECT_EQ(t[0].phase, TouchPhase::Began);
  EXPECT_EQ(t[0].position, Vec2(100, 900));  // bottom-left origin inside the picture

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
  m.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 500, 480, SDL_TOUCH_MOUSEID));
  m.HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.25f, 0.0f));
  auto t = m.TakeFrameTouches();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].fingerId, 1);
  EXPECT_EQ(t[0].position, Vec2(270, 480));
  EXPECT_EQ(t[1].fingerId, 2);
  EXPECT_EQ(t[1].position, Vec2(20, 960));

  m.HandleEvent(Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f));
  t = m.TakeFrameTouches();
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
  EXPECT_EQ(m.vertical(), 0.0f);
  m.HandleEvent(Key(SDL_KEYUP, SDLK_UP));
  EXPECT_EQ(m.vertical(), -1.0f);

  EXPECT_FALSE(m.TakeEscape());
  m.HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_TRUE(m.TakeEscape());
  EXPECT_FALSE(m.TakeEscape());

  m.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 330, 60));
  (void)m.TakeFrameTouches();
  m.ReleaseAll();
  auto t = m.TakeFrameTouches();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  EXPECT_EQ(m.vertical(), 0.0f);
}

}  // namespace
}  // namespace bh
