#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "common/SdlPictures.h"

namespace bh {
namespace {

// The display setting: full screen at the desktop's resolution and back to the window.
TEST(SdlWindow, GoesFullScreenAndBack) {
  test::UseOffscreenVideo();
  WindowOptions wo;
  wo.offscreen = true;
  SdlWindow window(wo);
  ASSERT_TRUE(window.SetFullScreen(true));
  EXPECT_TRUE(SDL_GetWindowFlags(window.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  ASSERT_TRUE(window.SetFullScreen(false));
  EXPECT_FALSE(SDL_GetWindowFlags(window.window()) & SDL_WINDOW_FULLSCREEN);
}

}  // namespace
}  // namespace bh
