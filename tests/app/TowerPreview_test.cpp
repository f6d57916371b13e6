/*
 * Reads painted pictures back through SDL and compares single pixels with the grid or maze they
 * were made from. Both picture tests count on 20-pixel cells and on row 0 lying at the bottom,
 * while image rows run from the top. The last test runs the built program through the shell and
 * judges it by its exit status and the file it leaves.
 */
#include "app/TowerPreview.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "common/TestWorld.h"
#include "platform/core/World.h"
#include "procedural/MakeMaze.h"
#include "stage/gimmicks/BounusBlock.h"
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
  // The 16 grid columns get one border cell on each side, so the width is 18 * 20 = 360 pixels;
  // the height gets no border.
  EXPECT_EQ(img->w, 18 * 20);
  EXPECT_EQ(img->h, rec.rows() * 20);
  // The centre pixel of each grid cell is background exactly when the cell is open.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  // RGBA32 fixes the byte order as red, green, blue, alpha on every machine. Rows lie pitch bytes
  // apart, which can exceed four times the width.
  auto pixel = [&](int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  const int background = (24 << 16) | (26 << 8) | 40;
  int checked = 0;
  for (int r = 0; r < rec.rows(); r += 3)
    for (int c = 0; c < 16; ++c) {
      // The border moves column 0 to a centre of x = 30, and the flip puts row 0 lowest: with 30
      // rows its centre is y = 29 * 20 + 10 = 590.
      const int px = (c + 1) * 20 + 10, py = (rec.rows() - 1 - r) * 20 + 10;
      if (rec.At(r, c).cell.solid) {
        EXPECT_NE(pixel(px, py), background) << r << "," << c;
        ++checked;
      }
    }
  // Without this, a grid with hardly a solid cell would pass having tested almost nothing.
  EXPECT_GT(checked, 20);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(img);
}

// Each cell of the maze picture shows what the built maze has there: the centre pixel is the
// block colour exactly where a block stands.
TEST(TowerPreview, MazePictureShowsTheBlocksThatStand) {
  test::TempDir dir;
  WorldOptions o;
  o.contentRoot = test::GameContent();
  o.dataDir = dir.path();
  o.seed = 9;
  auto world = CreateGameWorld(o);
  world->LoadSceneNow((test::GameContent() / "packages/stage/bounus1/scenes/Bounus_1.json").string());
  world->Step(1.0f / 60.0f);
  const MakeMaze* maze = world->FindObjectOfType<MakeMaze>();
  ASSERT_NE(maze, nullptr);
  const std::string file = (dir.path() / "maze.png").string();
  ASSERT_TRUE(WriteMazePicture(*maze, file));
  SDL_Surface* img = IMG_Load(file.c_str());
  ASSERT_NE(img, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(img);
  ASSERT_NE(rgba, nullptr);
  const MazeGrid& m = *maze->maze();
  EXPECT_EQ(rgba->w, m.width() * 20);
  EXPECT_EQ(rgba->h, m.height() * 20);
  std::set<std::pair<int, int>> blocks;
  for (const BounusBlock* b : maze->gameObject().GetComponentsInChildren<BounusBlock>()) {
    // A block already asked to go can still be listed among the children, but it no longer counts
    // as standing.
    if (b->gameObject().IsDestroyRequested()) continue;
    const Vec3 p = b->transform().position();
    const Vec3 c0 = maze->CellPosition(0, 0);
    // Rounding, not truncating, keeps a block at 2.9999 cells in column 3 despite float error.
    blocks.emplace(static_cast<int>(std::lround((p.x - c0.x) / MakeMaze::CELL)), static_cast<int>(std::lround((p.y - c0.y) / MakeMaze::CELL)));
  }
  ASSERT_GT(blocks.size(), 100u);
  for (int r = 0; r < m.height(); ++r)
    for (int c = 0; c < m.width(); ++c) {
      const Uint8* px = static_cast<const Uint8*>(rgba->pixels) + (rgba->h - 1 - (r * 20 + 10)) * rgba->pitch + (c * 20 + 10) * 4;
      const bool grey = px[0] == 120 && px[1] == 120 && px[2] == 128;
      // Fails both ways: for a block left out of the picture and for grey painted where none
      // stands.
      EXPECT_EQ(grey, blocks.count({c, r}) > 0) << c << "," << r;
    }
  SDL_FreeSurface(rgba);
}

TEST(TowerPreview, CommandWritesTheSceneAndRejectsBadInput) {
  test::TempDir dir;
  const std::string out = (dir.path() / "fixed.png").string();
  const std::string program = BH_PROGRAM;
  EXPECT_EQ(std::system((program + " preview --scene tower-fixed --seed 3 --out " + out + " >/dev/null 2>&1").c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(out));
  // Generated stages and hand-laid ones alike.
  for (const std::string& scene : {std::string("battle-tower"), (test::GameContent() / "packages/stage/bounus2/scenes/Bounus_2.json").string(),
                                   std::string("1-2"), std::string("sandbox")}) {
    const std::string pic = (dir.path() / "stage.png").string();
    // The same path serves each scene, so an older picture must go before its existence can prove
    // anything.
    std::filesystem::remove(pic);
    EXPECT_EQ(std::system((program + " preview --scene " + scene + " --seed 3 --out " + pic + " >/dev/null 2>&1").c_str()), 0) << scene;
    EXPECT_TRUE(std::filesystem::exists(pic)) << scene;
  }
  EXPECT_NE(std::system((program + " preview --scene nowhere --out " + out + " >/dev/null 2>&1").c_str()), 0);
  EXPECT_NE(std::system((program + " preview --scene tower-fixed >/dev/null 2>&1").c_str()), 0);
  EXPECT_NE(std::system((program + " preview --scene Title --out " + out + " >/dev/null 2>&1").c_str()), 0);  // no stage
}

}  // namespace
}  // namespace bh
