#pragma once
// A replay file: everything a headless run needs to happen again exactly (content and
// program versions, scene, seed, frame time, frame count, screen and input).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace bh {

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

}  // namespace bh
