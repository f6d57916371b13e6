/*
 * Runs the art generator over the game's own sprite and sound descriptions and judges it by the
 * files it leaves in a temporary folder. GameArt builds the options, ReadAll fetches whole files
 * as bytes, and Le picks numbers out of the sound headers. The tests decode and measure single
 * pictures and clips, compare two runs byte for byte, and then swap in small descriptions of their
 * own to see what a failed run keeps and what a successful one removes. In that last test the
 * steps build on each other, since each run works on the folder the one before it left.
 */
#include "ArtGenerator.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/TestWorld.h"
#include "platform/core/Log.h"

namespace bh::artgen {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

ArtGeneratorOptions GameArt(const fs::path& out) {
  ArtGeneratorOptions o;
  o.spritesFile = test::GameContent() / "art" / "sprites.json";
  o.soundsFile = test::GameContent() / "art" / "sounds.json";
  o.outDir = out;
  return o;
}

// Reads a little-endian number by walking from the highest byte down: for 22050 the bytes are 22
// 56 00 00 in hex, so v goes 0, 0, 0x56, 0x5622. The cast to unsigned char keeps a byte above 0x7F
// from spreading its sign over the upper bits. The caller must make sure that at + bytes lies
// within the string.
std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

class ArtGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoLevel(LogLevel::Exception); }
  test::TempDir dir_;
};

TEST_F(ArtGeneratorTest, GameDescriptionsGiveReadablePngsAndWavs) {
  const auto r = ArtGenerator::Run(GameArt(dir_.path()));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_GT(r.sprites, 60);
  // Every effect and music loop of the description became a clip.
  const auto sounds = nlohmann::json::parse(ReadAll(test::GameContent() / "art" / "sounds.json"));
  // A description without "music" counts as zero loops, but "effects" must be present, because a
  // const json may not be indexed by a missing key.
  EXPECT_EQ(r.sounds, static_cast<int>(sounds["effects"].size() + sounds.value("music", nlohmann::json::array()).size()));
  EXPECT_GE(r.sounds, 21);

  SDL_Surface* player = IMG_Load((dir_.path() / "sprites" / "player.png").c_str());
  ASSERT_NE(player, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(player, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(player);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 48);
  EXPECT_EQ(rgba->h, 48);
  std::set<std::uint32_t> colours;
  int clear = 0, solid = 0;
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x) {
      std::uint32_t px;
      // Rows may be padded, so the row offset uses pitch and not w * 4.
      std::memcpy(&px, static_cast<const char*>(rgba->pixels) + y * rgba->pitch + x * 4, 4);
      colours.insert(px);
      // RGBA32 stores the bytes in the order R, G, B, A, so on a little-endian machine alpha ends
      // up in the top 8 bits.
      const int a = static_cast<int>(px >> 24);
      clear += a == 0;
      solid += a == 255;
    }
  SDL_FreeSurface(rgba);
  EXPECT_GT(colours.size(), 20u) << "a face and a scarf need more than a few colours";
  EXPECT_GT(clear, 100);
  EXPECT_GT(solid, 500);

  // Every auto-tile id and every enemy kind must look different from the others.
  std::set<std::string> tiles, enemies;
  // The set holds whole file contents, so two identical pictures would collapse into one entry and
  // bring the size below 13.
  for (int id = 0; id < 13; ++id) tiles.insert(ReadAll(dir_.path() / "sprites" / ("ground_" + std::to_string(id) + ".png")));
  EXPECT_EQ(tiles.size(), 13u);
  for (const char* e : {"walker", "crawler", "chaser", "tough", "bird", "wolf", "samurai", "shield", "gunner", "drone",
                        "zapper", "bomber", "boss"})
    enemies.insert(ReadAll(dir_.path() / "sprites" / (std::string("enemy_") + e + ".png")));
  EXPECT_EQ(enemies.size(), 13u);

  for (const char* clip : {"jump", "landing", "rocket_start", "time_stop_start", "player_damage", "enemy_destroy",
                           "arrive_goal", "player_dead", "item_pickup", "coin_pickup", "time_up", "hit_effect",
                           "clock_beep", "bgm_stage", "bgm_boss", "boss_shot", "../SE/Enemy/Boss/Punch",
                           "../SE/Enemy/Boss/Kick", "../SE/Enemy/Boss/Charge"}) {
    SCOPED_TRACE(clip);
    // A clip starting with "../" climbs out of the sound folder: "../SE/Enemy/Boss/Punch" ends up
    // as SE/Enemy/Boss/Punch.wav beside it.
    const std::string wav = ReadAll(dir_.path() / "sound" / (std::string(clip) + ".wav"));
    // Has to be an ASSERT: the fixed offsets read below would run past the end of a missing or
    // cut-off file.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le(wav, 20, 2), 1u);      // PCM
    EXPECT_EQ(Le(wav, 22, 2), 1u);      // mono
    EXPECT_EQ(Le(wav, 24, 4), 22050u);  // rate
    EXPECT_EQ(Le(wav, 34, 2), 16u);     // bits
    EXPECT_EQ(Le(wav, 40, 4), wav.size() - 44);
    int peak = 0;
    // Each sample is two bytes. Going through int16_t brings the sign back (0xFFFF becomes -1),
    // and widening to int before abs leaves room for 32768.
    for (std::size_t i = 44; i + 1 < wav.size(); i += 2)
      peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(Le(wav, i, 2)))));
    EXPECT_GT(peak, 3000) << "audible";
  }
  // The stage loop is 32 steps of an eighth note at 132 bpm.
  const std::string loop = ReadAll(dir_.path() / "sound" / "bgm_stage.wav");
  // Two bytes a sample, hence the halving. 32 * 0.22727 s * 22050 is 160363.6, which rounds to
  // 160364 samples.
  EXPECT_EQ(Le(loop, 40, 4) / 2, static_cast<std::uint32_t>(std::lround(32 * (60.0 / 132 / 2) * 22050)));
}

TEST_F(ArtGeneratorTest, SameDescriptionGivesSameBytes) {
  test::TempDir other;
  ASSERT_TRUE(ArtGenerator::Run(GameArt(dir_.path())).ok);
  ASSERT_TRUE(ArtGenerator::Run(GameArt(other.path())).ok);
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir_.path())) {
    if (!e.is_regular_file()) continue;
    ++files;
    const fs::path twin = other.path() / fs::relative(e.path(), dir_.path());
    // A file the second run did not write reads as an empty string, so it shows up as a
    // difference.
    EXPECT_EQ(ReadAll(e.path()), ReadAll(twin)) << e.path();
  }
  EXPECT_GT(files, 70);
}

TEST_F(ArtGeneratorTest, BadDescriptionLeavesOutputAloneAndRerunPrunes) {
  ASSERT_TRUE(ArtGenerator::Run(GameArt(dir_.path())).ok);
  const fs::path player = dir_.path() / "sprites" / "player.png";
  const std::string before = ReadAll(player);

  const fs::path bad = dir_.path() / "bad.json";
  // The first shape is valid and the second has a misspelt key, so the error has to point at index
  // 1. The temporary stream closes at the end of the statement, which puts the text on disk before
  // Run reads it.
  std::ofstream(bad) << R"({"sprites": [{"name": "player", "size": 8, "shapes": [{"rect": [0,0,8,8], "fill": "#ff0000"},
                                                                               {"cirle": [4,4,2]}]}]})";
  ArtGeneratorOptions o = GameArt(dir_.path());
  o.spritesFile = bad;
  auto r = ArtGenerator::Run(o);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("/sprites/0/shapes/1"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("unknown shape"), std::string::npos) << r.error;
  EXPECT_EQ(ReadAll(player), before);

  // This text breaks off in the middle, so the JSON parser fails before there is any entry to
  // name, and the message gives a line instead.
  std::ofstream(bad, std::ios::trunc) << "{\"sprites\": [{\"name\": \"player\", \"size\": 8, \"shapes\": ";
  r = ArtGenerator::Run(o);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("line"), std::string::npos) << r.error;
  EXPECT_EQ(ReadAll(player), before);

  // A sprite dropped from the description does not linger under its old name, nor a sound
  // under an old resource path.
  std::ofstream(dir_.path() / "SE" / "Enemy" / "Boss" / "Old.wav") << "x";
  std::ofstream(bad, std::ios::trunc) << R"({"sprites": [{"name": "player", "size": 8, "shapes": [{"rect": [0,0,8,8], "fill": "#ff0000"}]}]})";
  r = ArtGenerator::Run(o);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.sprites, 1);
  EXPECT_NE(ReadAll(player), before);
  EXPECT_FALSE(fs::exists(dir_.path() / "sprites" / "coin.png"));
  // soundsFile still names the game's full description, so shrinking the sprites to one must not
  // cost any described sound. Only Old.wav, which no description names, goes.
  EXPECT_TRUE(fs::exists(dir_.path() / "sound" / "coin_pickup.wav"));
  EXPECT_FALSE(fs::exists(dir_.path() / "SE" / "Enemy" / "Boss" / "Old.wav"));
  EXPECT_TRUE(fs::exists(dir_.path() / "SE" / "Enemy" / "Boss" / "Punch.wav"));
}

}  // namespace
}  // namespace bh::artgen
