#pragma once
// A polyline drawn through points (world space by default), with widths along its length.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class LineRenderer : public Component {
 public:
  std::vector<Vec3> positions;
  float startWidth = 0.1f;  ///< world units
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;  ///< false: points are in the object's local space
  MaterialRef material;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  [[nodiscard]] int positionCount() const noexcept { return static_cast<int>(positions.size()); }
  /// Resizes the point list, keeping the leading points (new ones at the origin).
  void SetPositionCount(int n);
  /// Out-of-range indices are logged and ignored.
  void SetPosition(int index, const Vec3& p);
  [[nodiscard]] Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& points) { positions = points; }
  void SetWidth(float w) noexcept { startWidth = endWidth = w; }
  /// The points in world space, as drawn.
  [[nodiscard]] std::vector<Vec3> WorldPoints() const;
  /// The same into `out`, reusing its storage.
  void WorldPoints(std::vector<Vec3>& out) const;

  static void Reflect(TypeBuilder<LineRenderer>& b);
};

}  // namespace bh
