#pragma once
// An orthographic camera: its object's position is the view centre; `orthographicSize` is
// half the visible height in world units, the width follows the screen's aspect.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;  ///< half the visible height, world units
  Color backgroundColor = Color::Black();
  int depth = 0;  ///< higher draws later

  /// The enabled camera on an active object tagged "MainCamera", else the first enabled one.
  [[nodiscard]] static Camera* main();
  /// Screen width / height of the current world.
  [[nodiscard]] float aspect() const;
  /// Screen pixels (origin bottom-left) to world; z is kept from the camera.
  [[nodiscard]] Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  [[nodiscard]] Vec3 WorldToScreenPoint(const Vec3& world) const;

  static void Reflect(TypeBuilder<Camera>& b);
};

}  // namespace bh
