#pragma once
// Named materials (looks) from content/render/render.json, and the sorting layers' order.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace bh {

/// How a look changes the sprite's pixels; the drawing backend implements each.
enum class MaterialShader { Sprite, Grayscale, Flash, Rainbow };

struct MaterialDef {
  std::string name;
  MaterialShader shader = MaterialShader::Sprite;
  Color tint = Color::White();  ///< multiplies the renderer's colour (Flash: the fill colour)
  float blinkPeriod = 0.0f;     ///< seconds per on/off cycle; 0 for none
};

class MaterialLibrary {
 public:
  /// Parses a render settings file; throws ContentError with the JSON pointer of a problem.
  static MaterialLibrary Parse(const nlohmann::json& doc, const std::string& file);

  /// nullptr for an unknown name; "" is the default sprite material.
  [[nodiscard]] const MaterialDef* Find(std::string_view name) const;
  /// Index in the drawing order of a sorting layer; -1 for an unknown layer.
  [[nodiscard]] int SortingLayerIndex(std::string_view layer) const;
  [[nodiscard]] const std::vector<MaterialDef>& materials() const noexcept { return materials_; }
  [[nodiscard]] const std::vector<std::string>& sortingLayers() const noexcept { return layers_; }

 private:
  std::vector<MaterialDef> materials_;
  std::vector<std::string> layers_{"Default"};
};

}  // namespace bh
