#pragma once
// A fresh headless world per test, with every component type registered and a private
// data directory that is removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh::test {

/// content/ of the source tree.
inline std::filesystem::path GameContent() { return BH_SOURCE_CONTENT_DIR; }
/// Small fixtures beside the tests.
inline std::filesystem::path FixtureContent() { return std::filesystem::path(BH_TEST_DIR) / "fixtures" / "content"; }

/// A temporary directory that removes itself.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("bh-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoLevel(LogLevel::Warning); }
  /// Makes the world; call again for a fresh one (the old one is torn down first).
  World& MakeWorld(std::filesystem::path content = FixtureContent(), std::uint64_t seed = 1) {
    world_.reset();
    WorldOptions o;
    o.contentRoot = std::move(content);
    o.dataDir = data_.path();
    o.seed = seed;
    world_ = CreateGameWorld(o);
    return *world_;
  }
  World& world() { return *world_; }
  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) world_->Step(dt);
  }
  TempDir data_;
  std::unique_ptr<World> world_;
};

}  // namespace bh::test
