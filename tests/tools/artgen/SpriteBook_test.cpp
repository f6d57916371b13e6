/*
 * Renders small picture descriptions in memory and samples the pixels of the resulting canvases.
 * Flat, strong colours are used on purpose, so that Classify can turn a pixel into the part of the
 * picture it came from. The tests cover the borders of auto-tiles, the position of letters, the
 * extra left-facing pictures of sprites with text, and the errors for bad descriptions. Each test
 * hands Render its own TextRasterizer, built from the font at FONT.
 */
#include "SpriteBook.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/ContentError.h"

namespace bh::artgen {
namespace {

using nlohmann::json;

// An absolute path, so the tests need this font installed at exactly this place. It has to hold
// both Latin letters and kana.
const char* FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

enum class Px { Clear, Body, Rim, Edge, Other };

// Alpha is tested first, because the colour of a mostly transparent pixel says nothing. The limits
// of 0.8 and 0.2 allow slight blending; a stronger mix, such as half red and half green, becomes
// Other, which no case expects.
Px Classify(Rgba c) {
  if (c.a < 0.5f) return Px::Clear;
  if (c.b > 0.8f && c.r < 0.2f && c.g < 0.2f) return Px::Body;
  if (c.r > 0.8f && c.g < 0.2f && c.b < 0.2f) return Px::Rim;
  if (c.g > 0.8f && c.r < 0.2f && c.b < 0.2f) return Px::Edge;
  return Px::Other;
}

TEST(SpriteBook, AutoTilesMarkTheirOpenSides) {
  TextRasterizer text(FONT);
  const json d = json::parse(R"({"tilesets": [{"name": "t", "size": 32, "body": "#0000ff", "rimColor": "#ff0000",
                                              "edge": "#00ff00", "rim": 2, "edgeWidth": 6, "radius": 6}]})");
  const auto tiles = SpriteBook::Render(d, "test.json", text);
  ASSERT_EQ(tiles.size(), 13u);
  // The expected class at nine points of one tile, less the centre, which is Body for every id.
  // Where two open sides meet, the rounding leaves the corner Clear, as at the top left of tile 1;
  // where an open side runs on into the next tile, its colour reaches the corner pixel.
  struct Case {
    int id;
    Px top, left, right, bottom, topLeft, topRight, bottomLeft, bottomRight;
  };
  using enum Px;
  // Samples one pixel in from each side's middle, and at each corner pixel.
  const Case cases[] = {
      {0, Body, Body, Body, Body, Body, Body, Body, Body},
      {1, Edge, Rim, Body, Body, Clear, Edge, Rim, Body},
      {2, Edge, Body, Body, Body, Edge, Edge, Body, Body},
      {3, Edge, Body, Rim, Body, Edge, Clear, Body, Rim},
      {4, Body, Rim, Body, Body, Rim, Body, Rim, Body},
      {5, Body, Body, Rim, Body, Body, Rim, Body, Rim},
      {6, Body, Rim, Body, Rim, Rim, Body, Clear, Rim},
      {7, Body, Body, Body, Rim, Body, Body, Rim, Rim},
      {8, Body, Body, Rim, Rim, Body, Rim, Rim, Clear},
      {9, Body, Body, Body, Body, Edge, Body, Body, Body},  // the ledge's surface wraps the corner
      {10, Body, Body, Body, Body, Body, Edge, Body, Body},
      {11, Body, Body, Body, Body, Body, Body, Rim, Body},
      {12, Body, Body, Body, Body, Body, Body, Body, Rim},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tile " + std::to_string(c.id));
    // The id is used as the index, so the tiles must come back in id order; the name check
    // confirms it.
    const Canvas& cv = tiles[c.id].canvas;
    EXPECT_EQ(tiles[c.id].name, "t_" + std::to_string(c.id));
    EXPECT_EQ(Classify(cv.At(16, 0)), c.top);
    EXPECT_EQ(Classify(cv.At(0, 16)), c.left);
    EXPECT_EQ(Classify(cv.At(31, 16)), c.right);
    EXPECT_EQ(Classify(cv.At(16, 31)), c.bottom);
    EXPECT_EQ(Classify(cv.At(0, 0)), c.topLeft);
    EXPECT_EQ(Classify(cv.At(31, 0)), c.topRight);
    EXPECT_EQ(Classify(cv.At(0, 31)), c.bottomLeft);
    EXPECT_EQ(Classify(cv.At(31, 31)), c.bottomRight);
    EXPECT_EQ(Classify(cv.At(16, 16)), Body);
  }
}

TEST(SpriteBook, LettersOfBothScriptsInkWhereAsked) {
  TextRasterizer text(FONT);
  const json d = json::parse(R"({"sprites": [
      {"name": "latin", "size": 48, "shapes": [{"text": "W", "at": [30, 20], "size": 20, "color": "#000000"}]},
      {"name": "kana", "size": 48, "shapes": [{"text": "あ", "at": [18, 28], "size": 24, "color": "#000000"}]}]})");
  const auto out = SpriteBook::Render(d, "test.json", text);
  ASSERT_EQ(out.size(), 4u);  // each with its left-facing picture after it
  // The centres asked for by "at" in the description, in the same order as the sprites. With a
  // left-facing picture after each one, sprite i is at out[2 * i].
  const float want[2][2] = {{30, 20}, {18, 28}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(out[2 * i].name);
    const Canvas& cv = out[2 * i].canvas;
    // The minimums start beyond the 48-pixel canvas and the maximums before it, so the first inked
    // pixel replaces all four.
    int minX = 99, maxX = -1, minY = 99, maxY = -1, ink = 0;
    for (int y = 0; y < cv.height(); ++y)
      for (int x = 0; x < cv.width(); ++x)
        if (cv.At(x, y).a > 0.5f) ++ink, minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    // Must stop the test when nothing is inked, since the bounds would still hold their start
    // values.
    ASSERT_GT(ink, 40) << "the glyph is missing (no such glyph in the font?)";
    // Pixel maxX reaches to maxX + 1, so ink from column 20 to 39 covers 20 to 40 and has its
    // centre at 30.
    EXPECT_NEAR((minX + maxX + 1) / 2.0f, want[i][0], 2.0f);
    EXPECT_NEAR((minY + maxY + 1) / 2.0f, want[i][1], 2.0f);
    EXPECT_GT(maxY - minY, 12) << "glyph about as tall as asked";
  }
}

// A left-facing enemy is drawn from its own picture: the shapes mirrored, the letters at
// their mirrored place but still reading left to right.
TEST(SpriteBook, SpritesWithLettersComeFacingLeftWithTheLettersUnturned) {
  TextRasterizer text(FONT);
  const json d = json::parse(R"({"sprites": [
      {"name": "plain", "size": 32, "shapes": [{"rect": [0, 0, 12, 32], "fill": "#ff0000"}]},
      {"name": "sign", "size": [48, 32], "shapes": [{"rect": [0, 0, 12, 32], "fill": "#ff0000"},
                                                     {"text": "F", "at": [30, 16], "size": 24, "color": "#0000ff"}]}]})");
  const auto out = SpriteBook::Render(d, "test.json", text);
  // Only a sprite with text gets a second picture, so "plain" adds one entry and "sign" two.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].name, "plain");
  EXPECT_EQ(out[1].name, "sign");
  EXPECT_EQ(out[2].name, "sign@left");
  const Canvas &sign = out[1].canvas, &left = out[2].canvas;
  // The block covers x 0 to 12, which mirrors to 36 to 48 on a canvas 48 wide. Rim merely stands
  // for red here. Column 5, red in the original, must now be empty.
  EXPECT_EQ(Classify(left.At(42, 16)), Px::Rim);
  EXPECT_EQ(Classify(left.At(5, 16)), Px::Clear);
  // The letter moved from x = 30 to x = 18 unmirrored; a mirror image would differ (F is not symmetric).
  int inked = 0, asymmetric = 0;
  for (int y = 0; y < 32; ++y)
    for (int dx = -9; dx <= 9; ++dx) {
      // Compares 19 columns around each letter's centre: 21 to 39 in the original and 9 to 27 in
      // the left-facing picture. Both ranges stay clear of the red block.
      const Rgba a = sign.At(30 + dx, y), b = left.At(18 + dx, y);
      EXPECT_NEAR(a.a, b.a, 1e-5f) << dx << "," << y;
      inked += a.a > 0.5f;
      // Compares the letter with its own mirror image. Enough differing pixels prove that the
      // match above could not come from a turned letter.
      asymmetric += std::fabs(a.a - sign.At(30 - dx, y).a) > 0.5f;
    }
  EXPECT_GT(inked, 20);
  EXPECT_GT(asymmetric, 5);
}

TEST(SpriteBook, ErrorsNameTheEntry) {
  TextRasterizer text(FONT);
  struct Case {
    const char* description;
    const char* place;
    const char* message;
  };
  // The sixth case has a clash between two lists: tileset "a" makes a tile named a_0, which the
  // sprite already uses, and the error is placed at the tileset.
  const Case cases[] = {
      {R"({"sprites": [{"name": "a", "size": 8, "shapes": [{"circle": [1, 2]}]}]})", "/sprites/0/shapes/0/circle", "3 numbers"},
      {R"({"sprites": [{"name": "a", "size": 8, "shapes": [{"rect": [0,0,1,1], "fill": "$nope"}]}]})", "/sprites/0/shapes/0/fill", "nope"},
      {R"({"sprites": [{"name": "a", "size": 8, "shapes": [{"rect": [0,0,1,1], "fill": "#12345g"}]}]})", "/sprites/0/shapes/0/fill", "bad colour"},
      {R"({"sprites": [{"name": "../a", "size": 8, "shapes": []}]})", "/sprites/0/name", "a-z"},
      {R"({"sprites": [{"name": "a", "size": 0, "shapes": []}]})", "/sprites/0/size", "1 to 1024"},
      {R"({"sprites": [{"name": "a_0", "size": 8, "shapes": []}], "tilesets": [{"name": "a", "size": 8}]})", "/tilesets/0", "also made by /sprites/0"},
      {R"({"sprites": [{"name": "a", "size": 8, "shapes": [{"face": [4, 4], "mood": "sulky"}]}]})", "/sprites/0/shapes/0/mood", "unknown mood"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    try {
      (void)SpriteBook::Render(json::parse(c.description), "art.json", text);
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      // The file in the error is the name passed to Render; no such file is read here, as the
      // description is already parsed.
      EXPECT_EQ(e.file, "art.json");
      EXPECT_EQ(e.place, c.place);
      EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    }
  }
}

}  // namespace
}  // namespace bh::artgen
