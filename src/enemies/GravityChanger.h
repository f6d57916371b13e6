#pragma once
// Lets a wall crawler drop off when the wall behind it ends: it hops away, falls with
// gravity scale 5 and then patrols horizontally.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class BoxCollider2D;
class Rigidbody2D;

class GravityChanger : public Component {
 public:
  static constexpr float originGravity = 5.0f;  ///< gravity scale after the drop

  int groundMask = 0;
  Vec2 rayStartPos{0, 0};
  Vec2 rayStartVec{0, 0};
  float rayDistance = 10.0f;
  bool onGravity = false;
  float jumpVelo = 25.0f;

  void Start() override;
  void Update() override;
  void StartGravity();
  [[nodiscard]] bool GetOnGravity() const noexcept { return onGravity; }
  void SetOnGravity(bool g) { onGravity = g; }

  static void Reflect(TypeBuilder<GravityChanger>& b);

 private:
  Ref<Rigidbody2D> body_;
  Ref<BoxCollider2D> box_;
};

}  // namespace bh
