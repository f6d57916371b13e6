#pragma once
// World-space geometry of a box collider, shared by the collider's own queries and the
// physics world (private to physics/).
#include "platform/core/Math.h"

namespace bh {

class BoxCollider2D;
class Transform;

struct OrientedBox {
  Vec2 center{0, 0};
  float angle = 0.0f;  ///< radians, the angle of the object's x axis in the world
  Vec2 half{0, 0};     ///< half extents along the box's own axes (scale included)
};

/// The 2D angle (radians) of a transform's x axis.
[[nodiscard]] float PlanarAngle(const Transform& t);
[[nodiscard]] OrientedBox WorldBoxOf(const BoxCollider2D& c);

}  // namespace bh
