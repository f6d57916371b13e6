#pragma once
// Queries against the 2D physics world and its global settings (gravity, layer matrix).
// Triggers are hit by rays; a ray that starts inside a collider reports it at distance 0;
// a ray of zero direction or length reports the colliders containing its start point.
#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/fwd.h"

namespace bh {

class Rigidbody2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point{0, 0};
  Vec2 normal{0, 0};
  float distance = 0.0f;  ///< world units from the origin
  float fraction = 0.0f;  ///< distance / ray length (0 for unlimited rays)
  explicit operator bool() const noexcept { return collider != nullptr; }
  [[nodiscard]] GameObject* gameObject() const;
  [[nodiscard]] Transform* transform() const;
  [[nodiscard]] Rigidbody2D* rigidbody() const;
};

struct ContactPoint2D {
  Vec2 point{0, 0};
  Vec2 normal{0, 0};  ///< points from the other collider towards this one
  Collider2D* collider = nullptr;       ///< the other collider
  Collider2D* otherCollider = nullptr;  ///< this side's collider
};

/// What a collision callback receives, seen from the receiving side.
struct Collision2D {
  Collider2D* collider = nullptr;       ///< the other collider
  Collider2D* otherCollider = nullptr;  ///< this side's collider
  Rigidbody2D* rigidbody = nullptr;     ///< the other body, may be null (static)
  Vec2 relativeVelocity{0, 0};
  std::vector<ContactPoint2D> contacts;
  [[nodiscard]] GameObject* gameObject() const;  ///< the other object
  [[nodiscard]] Transform* transform() const;
};

namespace Physics2D {
inline constexpr int AllLayers = -1;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

[[nodiscard]] Vec2 gravity();
void SetGravity(const Vec2& g);

/// First hit along the ray (distance Infinity = unlimited), filtered by layer mask.
[[nodiscard]] RaycastHit2D Raycast(const Vec2& origin, const Vec2& direction, float distance = Infinity,
                                   int layerMask = AllLayers);
/// Every hit, nearest first.
[[nodiscard]] std::vector<RaycastHit2D> RaycastAll(const Vec2& origin, const Vec2& direction,
                                                   float distance = Infinity, int layerMask = AllLayers);
[[nodiscard]] Collider2D* OverlapPoint(const Vec2& point, int layerMask = AllLayers);
[[nodiscard]] std::vector<Collider2D*> OverlapPointAll(const Vec2& point, int layerMask = AllLayers);
/// Colliders overlapping an axis-aligned box (centre and size in world units).
[[nodiscard]] std::vector<Collider2D*> OverlapBoxAll(const Vec2& center, const Vec2& size, int layerMask = AllLayers);

/// Pushes transform changes made since the last physics step into the physics world now
/// (queries and every step do this themselves).
void SyncTransforms();

[[nodiscard]] bool GetIgnoreLayerCollision(int layerA, int layerB);
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
}  // namespace Physics2D

/// Layer names of the game's layer plan (content data).
namespace LayerMask {
/// Layer index by name, -1 when unknown.
[[nodiscard]] int NameToLayer(std::string_view name);
[[nodiscard]] std::string_view LayerToName(int layer);
/// Bit mask of the named layers (unknown names add nothing).
[[nodiscard]] int GetMask(std::initializer_list<std::string_view> names);
}  // namespace LayerMask

}  // namespace bh
