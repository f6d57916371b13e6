/*
 * Checks how a resource name becomes a file path under the asset root, and how the default root is
 * chosen. A temporary folder is filled with tiny files, then a table of names is looked up, each
 * giving either the expected path or nothing. Names may omit the extension, but the folder part
 * must match and a name may not climb out of the root.
 */
#include "platform/render/GeneratedAssets.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/TestWorld.h"
#include "platform/core/Log.h"

namespace bh {
namespace {

TEST(GeneratedAssets, ResourcePathsMapOntoFilesInsideTheRoot) {
  Log::SetEchoLevel(LogLevel::Exception);
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "sprites");
  std::filesystem::create_directories(dir.path() / "sound");
  std::filesystem::create_directories(dir.path() / "SE" / "Enemy");
  for (const char* f : {"sprites/player.png", "sound/coin_pickup.wav", "sprites/logo.jpg", "SE/Enemy/Punch.wav"}) std::ofstream(dir.path() / f) << "x";
  // This file really exists, so the ../ cases can come back empty only because they leave the
  // root, not because nothing is there.
  std::ofstream(dir.path().parent_path() / "outside.png") << "x";
  const GeneratedAssets assets(dir.path());
  struct Case {
    const char* resource;
    const char* file;  ///< nullptr: not found
  };
  const Case cases[] = {
      {"sprites/player", "sprites/player.png"},
      {"sound/coin_pickup", "sound/coin_pickup.wav"},
      {"sprites/logo.jpg", "sprites/logo.jpg"},
      {"sprites/./player", "sprites/player.png"},
      {"SE/Enemy/Punch", "SE/Enemy/Punch.wav"},
      {"SE/Enemy/Kick", nullptr},
      {"sprites/missing", nullptr},
      {"sound/player", nullptr},
      {"player", nullptr},
      {"", nullptr},
      {"../outside.png", nullptr},
      {"sprites/../../outside.png", nullptr},
      {"/etc/passwd", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource);
    const auto found = assets.Find(c.resource);
    if (c.file) {
      ASSERT_TRUE(found.has_value());
      // Path equality compares element by element, so a "." left over from sprites/./player would
      // fail here.
      EXPECT_EQ(*found, (dir.path() / c.file).lexically_normal());
    } else {
      EXPECT_FALSE(found.has_value()) << *found;
    }
  }
  std::filesystem::remove(dir.path().parent_path() / "outside.png");
}

TEST(GeneratedAssets, DefaultRootFollowsTheEnvironment) {
  ::setenv("BRINDLEHOP_GENERATED", "/some/where", 1);
  // The override must be unset again before the next check, which needs the root chosen without
  // it.
  EXPECT_EQ(GeneratedAssets::DefaultRoot(), "/some/where");
  ::unsetenv("BRINDLEHOP_GENERATED");
  // The test binary sits in the build tree, beside the generated folder.
  EXPECT_TRUE(std::filesystem::is_directory(GeneratedAssets::DefaultRoot() / "sprites")) << GeneratedAssets::DefaultRoot();
}

}  // namespace
}  // namespace bh
