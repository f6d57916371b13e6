#pragma once
// A Box2D body on the object; colliders on it and on its children belong to it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

/// Bit flags of frozen axes.
enum RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};

class Rigidbody2D : public Component {
 public:
  [[nodiscard]] Vec2 velocity() const;
  void SetVelocity(const Vec2& v);
  [[nodiscard]] float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Force mode acts for one physics step; impulse changes velocity at once.
  void AddForce(const Vec2& force, ForceMode2D mode = ForceMode2D::Force);
  [[nodiscard]] float gravityScale() const noexcept { return gravityScale_; }
  void SetGravityScale(float s);
  [[nodiscard]] RigidbodyType2D bodyType() const noexcept { return bodyType_; }
  void SetBodyType(RigidbodyType2D t);
  [[nodiscard]] bool isKinematic() const noexcept { return bodyType_ == RigidbodyType2D::Kinematic; }
  [[nodiscard]] int constraints() const noexcept { return constraints_; }
  void SetConstraints(int c);
  [[nodiscard]] float mass() const noexcept { return mass_; }
  void SetMass(float m);
  /// Body position in world units.
  [[nodiscard]] Vec2 position() const;

 private:
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float gravityScale_ = 1.0f;
  int constraints_ = RigidbodyConstraints2D::None;
  float mass_ = 1.0f;
};

}  // namespace bh
