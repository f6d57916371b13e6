#include "platform/sdl/SdlTextDrawer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "common/SdlPictures.h"
#include "common/TestWorld.h"
#include "platform/sdl/SdlWindow.h"

namespace bh {
namespace {

bool Ink(test::Rgba c) { return c.r > 128 && c.g > 128 && c.b > 128; }

TEST(SdlTextDrawer, JapaneseAndEnglishGlyphsLandWhereTheyAreDrawn) {
  test::UseOffscreenVideo();
  test::TempDir dir;
  WindowOptions wo;
  wo.width = 270;
  wo.height = 480;
  wo.offscreen = true;
  SdlWindow window(wo);
  SdlTextDrawer text(window.renderer());
  ASSERT_TRUE(text.available());
  window.BeginFrame();
  SDL_SetRenderDrawColor(window.renderer(), 0, 0, 0, 255);
  SDL_RenderClear(window.renderer());
  text.DrawString("Brindle", 10, 10, 32, Color::White());
  text.DrawString("日本語", 10, 200, 40, Color::White());
  const std::string file = (dir.path() / "text.png").string();
  ASSERT_TRUE(window.SaveScreenshot(file));
  window.EndFrame();

  test::Picture pic(file);
  ASSERT_TRUE(pic.ok());
  EXPECT_GT(pic.Count(10, 10, 200, 60, Ink), 200) << "English line";
  EXPECT_EQ(pic.Count(0, 70, 270, 190, Ink), 0) << "nothing between the lines";
  EXPECT_EQ(pic.Count(0, 260, 270, 480, Ink), 0) << "nothing below";
  // Three full-width glyphs, 40 px each: every cell has ink, and the cells differ (a missing
  // glyph would draw the same box three times).
  int cells[3];
  for (int i = 0; i < 3; ++i) {
    cells[i] = pic.Count(10 + i * 40, 200, 50 + i * 40, 260, Ink);
    EXPECT_GT(cells[i], 60) << "glyph " << i;
  }
  EXPECT_NE(cells[0], cells[1]);
  EXPECT_NE(cells[1], cells[2]);
}

}  // namespace
}  // namespace bh
