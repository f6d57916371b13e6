#pragma once
// A replay file: everything a headless run needs to happen again exactly (content and
// program versions, scene, seed, frame time, frame count, screen and input), and, for a
// stage run started from the menus, the state it started in.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "app/StageStartState.h"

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
  /// Left out for a run that started at its scene (every older replay): the file, and so
  /// its hash, stays as it was.
  std::optional<StageStartState> start;

  [[nodiscard]] nlohmann::json ToJson() const;
  /// Throws ContentError naming `file` and the place of a problem.
  static ReplayFile FromJson(const nlohmann::json& j, const std::string& file);
};

}  // namespace bh
