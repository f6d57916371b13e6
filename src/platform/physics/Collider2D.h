#pragma once
// Box colliders: solid or trigger areas, on a body's object or its children, or static.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

class b2Body;
class b2Fixture;

namespace bh {

class Rigidbody2D;
class PhysicsWorld2D;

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

class BoxCollider2D;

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

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// Geometry changed: the physics world rebuilds the shape before its next use.
  void MarkShapeDirty();
  bool isTrigger_ = false;
  Vec2 offset_{0, 0};

 private:
  friend class PhysicsWorld2D;
  // Physics-world bookkeeping; id 0 = not in the physics world.
  std::uint64_t physicsId_ = 0;
  BoxCollider2D* box_ = nullptr;  // this collider as a box (cast once; every sync needs it)
  b2Fixture* fixture_ = nullptr;
  b2Body* ownBody_ = nullptr;         // static body of a collider that belongs to no Rigidbody2D
  Rigidbody2D* attached_ = nullptr;   // body the fixture sits on, as of the last sync
  std::uint64_t stamp_ = 0;
  int layer_ = -1;      // as of the last sync; listed under it in the physics world while >= 0
  int layerSlot_ = -1;  // index in that list
  int pairCount_ = 0;   // pairs of the physics world's current ones this collider is in
  bool shapeDirty_ = true;
  bool attachDirty_ = true;
};

class BoxCollider2D final : public Collider2D {
 public:
  [[nodiscard]] Vec2 size() const noexcept { return size_; }
  void SetSize(const Vec2& s);
  [[nodiscard]] Bounds bounds() const override;
  [[nodiscard]] Vec2 ClosestPoint(const Vec2& p) const override;

  static void Reflect(TypeBuilder<BoxCollider2D>& b);

 private:
  Vec2 size_{1, 1};
};

}  // namespace bh
