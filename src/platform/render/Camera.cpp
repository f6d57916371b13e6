/*
 * Chooses the camera a world is seen through and converts points between screen pixels and world
 * units. Both conversions build the same view box from the camera's position, orthographicSize and
 * aspect(), so a change to one must be mirrored in the other. The object's rotation and scale are
 * not read.
 */
#include "platform/render/Camera.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace bh {

void Camera::Reflect(TypeBuilder<Camera>& b) {
  b.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth);
}

Camera* Camera::main() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  // Only a fallback: the loop goes on, because a tagged camera later in the list still wins.
  Camera* first = nullptr;
  for (Camera* c : w->ComponentsOf<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() const {
  const World& w = world();
  return w.screenHeight() > 0 ? static_cast<float>(w.screenWidth()) / static_cast<float>(w.screenHeight()) : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const World& w = world();
  const Vec3 c = transform().position();
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  // On an 800x400 screen with size 5 and the camera at the origin, halfW is 10; pixel (600, 100)
  // gives u = 0.75 and v = 0.25, so world (5, -2.5).
  const float u = w.screenWidth() > 0 ? screen.x / static_cast<float>(w.screenWidth()) : 0.5f;
  const float v = w.screenHeight() > 0 ? screen.y / static_cast<float>(w.screenHeight()) : 0.5f;
  return {c.x + (u * 2.0f - 1.0f) * halfW, c.y + (v * 2.0f - 1.0f) * halfH, c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& p) const {
  const World& w = world();
  const Vec3 c = transform().position();
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  // A view with no width would divide by zero, so the point lands mid-screen instead.
  const float u = halfW > 0 ? ((p.x - c.x) / halfW + 1.0f) * 0.5f : 0.5f;
  const float v = halfH > 0 ? ((p.y - c.y) / halfH + 1.0f) * 0.5f : 0.5f;
  return {u * static_cast<float>(w.screenWidth()), v * static_cast<float>(w.screenHeight()), p.z - c.z};
}

}  // namespace bh
