#pragma once
// A sprite drawn at its object: colour, mirroring, a named material (look), sorting.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider2D.h"

namespace bh {

/// A named material ("nomal", "stop", "death", "invincible", "star"); "" for the default.
struct MaterialRef {
  std::string name;
  bool operator==(const MaterialRef&) const = default;
  [[nodiscard]] bool empty() const noexcept { return name.empty(); }
};
template <>
struct FieldCodec<MaterialRef> {
  static void Load(MaterialRef& v, const json& j, const LoadContext& c) {
    if (j.is_null()) v.name.clear();
    else if (j.is_string()) v.name = j.get<std::string>();
    else c.Fail("expected a material name");
  }
  static json Dump(const MaterialRef& v) { return v.name.empty() ? json(nullptr) : json(v.name); }
};

class SpriteRenderer : public Component {
 public:
  AssetRef sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  MaterialRef material;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  Vec2 size{1, 1};  ///< world units drawn (from the sprite unless set)
  Vec2 textureOffset{0, 0};  ///< UV scroll of the sprite's texture (scrolling backgrounds)
  Vec2 offset{0, 0};  ///< local units from the object to the quad's centre (a sprite standing on its feet)

  /// World units the drawing moves the sprite by, outside the run's state (not saved, not
  /// dumped): a shake the player turned off is drawn held still with it.
  Vec2 drawShift{0, 0};

  static void Reflect(TypeBuilder<SpriteRenderer>& b);

  /// World-space bounds of the drawn sprite (kept while the world pose, size and offset hold).
  [[nodiscard]] Bounds bounds() const;

 private:
  mutable std::uint64_t boundsKey_ = ~0ull;
  mutable Vec2 boundsSize_{0, 0};
  mutable Vec2 boundsOffset_{0, 0};
  mutable Bounds bounds_;
};

}  // namespace bh
