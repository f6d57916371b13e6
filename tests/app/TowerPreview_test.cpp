#include "app/TowerPreview.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/TestWorld.h"
#include "platform/core/Random.h"
#include "procedural/TowerGenerator.h"
#include "procedural/TowerRecorder.h"

namespace bh {
namespace {

TEST(TowerPreview, PaintsOneCellPer20PixelsAndColoursLedges) {
  test::TempDir dir;
  TowerSettings s;
  s.Length = 30;
  s.tileCount = 2;
  RandomSource rnd(4);
  TowerRecorder rec;
  TowerGenerator g(s, rnd, rec);
  g.SetUp();
  const std::string file = (dir.path() / "t.png").string();
  ASSERT_TRUE(WriteTowerPicture(rec, file));
  SDL_Surface* img = IMG_Load(file.c_str());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->w, 18 * 20);
  EXPECT_EQ(img->h, rec.rows() * 20);
  // The centre pixel of each grid cell is background exactly when the cell is open.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  auto pixel = [&](int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  const int background = (24 << 16) | (26 << 8) | 40;
  int checked = 0;
  for (int r = 0; r < rec.rows(); r += 3)
    for (int c = 0; c < 16; ++c) {
      const int px = (c + 1) * 20 + 10, py = (rec.rows() - 1 - r) * 20 + 10;
      if (rec.At(r, c).cell.solid) {
        EXPECT_NE(pixel(px, py), background) << r << "," << c;
        ++checked;
      }
    }
  EXPECT_GT(checked, 20);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(img);
}

TEST(TowerPreview, CommandWritesTheSceneAndRejectsBadInput) {
  test::TempDir dir;
  const std::string out = (dir.path() / "fixed.png").string();
  const std::string program = BH_PROGRAM;
  EXPECT_EQ(std::system((program + " preview --scene tower-fixed --seed 3 --out " + out + " >/dev/null 2>&1").c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(out));
  EXPECT_NE(std::system((program + " preview --scene nowhere --out " + out + " >/dev/null 2>&1").c_str()), 0);
  EXPECT_NE(std::system((program + " preview --scene tower-fixed >/dev/null 2>&1").c_str()), 0);
  EXPECT_NE(std::system((program + " preview --scene sandbox --out " + out + " >/dev/null 2>&1").c_str()), 0);
}

}  // namespace
}  // namespace bh
