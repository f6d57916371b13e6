#pragma once
// Replays: a file holding everything a headless run needs to happen again exactly (content
// and program versions, scene, seed, frame time, frame count, screen and input), and the
// hash of the state a run ends in.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>

namespace bh {

class World;

struct ReplayFile {
  std::string contentVersion;
  std::string programVersion;
  std::string scene;
  std::uint64_t seed = 1;
  float dt = 1.0f / 60.0f;
  long long frames = 0;
  int screenWidth = 1080;
  int screenHeight = 1920;
  nlohmann::json input = nlohmann::json::array();

  [[nodiscard]] nlohmann::json ToJson() const;
  /// Throws ContentError naming `file` and the place of a problem.
  static ReplayFile FromJson(const nlohmann::json& j, const std::string& file);
};

/// 128-bit hash (32 hex digits) of every file under the content root, paths included.
[[nodiscard]] std::string ContentVersion(const std::filesystem::path& contentRoot);
/// 128-bit hash of the world's snapshot: two runs that end alike have the same hash.
[[nodiscard]] std::string StateHash(const World& world);

/// What a run came to (goal or death, time, score, stars), as the game reports it.
using RunResultProvider = std::function<nlohmann::json(const World&)>;
void SetRunResultProvider(RunResultProvider provider);
[[nodiscard]] nlohmann::json RunResultOf(const World& world);

/// brindlehop replay FILE [--verify HASH] [--data-dir DIR]
void RegisterReplayCommand();

}  // namespace bh
