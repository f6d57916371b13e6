#pragma once
// The game's layer plan: names of layers 0..31 and which pairs of layers touch.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace bh {

class LayerPlan {
 public:
  static constexpr int LAYER_COUNT = 32;
  static constexpr const char* FILE_NAME = "layers.json";

  /// Built-in names only ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI"); all pairs touch.
  LayerPlan();
  /// Parses a layer-plan document; throws ContentError naming `shownFile` and the place.
  [[nodiscard]] static LayerPlan Parse(const nlohmann::json& doc, const std::string& shownFile);
  /// content/layers.json of `contentRoot`; the built-in plan when the file does not exist.
  /// Throws ContentError when it exists but is malformed.
  [[nodiscard]] static LayerPlan Load(const std::filesystem::path& contentRoot);

  [[nodiscard]] int NameToLayer(std::string_view name) const noexcept;
  [[nodiscard]] std::string_view LayerToName(int layer) const noexcept;
  [[nodiscard]] bool Collides(int a, int b) const noexcept;
  void SetCollides(int a, int b, bool collide) noexcept;

 private:
  std::array<std::string, LAYER_COUNT> names_;
  std::array<std::uint32_t, LAYER_COUNT> mask_;  // bit b of mask_[a]: layers a and b touch
};

}  // namespace bh
