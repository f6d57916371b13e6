#pragma once
// The three missions of a stage ever fulfilled, under "Player"/{id}/"ClearStar"/{chapter}/{stage}.
#include <nlohmann/json.hpp>

#include <optional>

namespace bh {

struct ClearStar {
  bool clearStar1 = false;
  bool clearStar2 = false;
  bool clearStar3 = false;

  [[nodiscard]] nlohmann::ordered_json ToJson() const {
    return {{"clearStar1", clearStar1}, {"clearStar2", clearStar2}, {"clearStar3", clearStar3}};
  }
  /// Missing stars read as false; nullopt when the JSON is not an object of bools.
  [[nodiscard]] static std::optional<ClearStar> FromJson(const nlohmann::json& j);
};

}  // namespace bh
