#pragma once
// Box colliders: solid or trigger areas, on a body's object or its children, or static.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class Rigidbody2D;

struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 size{0, 0, 0};
  [[nodiscard]] Vec3 extents() const { return size * 0.5f; }
  [[nodiscard]] Vec3 min() const { return center - extents(); }
  [[nodiscard]] Vec3 max() const { return center + extents(); }
  [[nodiscard]] bool Contains(const Vec3& p) const {
    return p.x >= min().x && p.x <= max().x && p.y >= min().y && p.y <= max().y;
  }
};

class Collider2D : public Component {
 public:
  [[nodiscard]] bool isTrigger() const noexcept { return isTrigger_; }
  /// Takes effect at the next physics step.
  void SetIsTrigger(bool t);
  [[nodiscard]] Vec2 offset() const noexcept { return offset_; }
  void SetOffset(const Vec2& o);
  /// World-space axis-aligned bounds.
  [[nodiscard]] virtual Bounds bounds() const = 0;
  /// Nearest point of the collider to `p` (p itself when inside).
  [[nodiscard]] virtual Vec2 ClosestPoint(const Vec2& p) const = 0;
  [[nodiscard]] bool OverlapPoint(const Vec2& p) const;
  /// The body this collider belongs to (on its object or an ancestor), or nullptr.
  [[nodiscard]] Rigidbody2D* attachedRigidbody() const;

 protected:
  bool isTrigger_ = false;
  Vec2 offset_{0, 0};
};

class BoxCollider2D : public Collider2D {
 public:
  [[nodiscard]] Vec2 size() const noexcept { return size_; }
  void SetSize(const Vec2& s);
  [[nodiscard]] Bounds bounds() const override;
  [[nodiscard]] Vec2 ClosestPoint(const Vec2& p) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace bh
