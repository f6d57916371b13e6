#pragma once
// A Box2D body on the object; colliders on it and on its children belong to it.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

class b2Body;

namespace bh {

class PhysicsWorld2D;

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

class Rigidbody2D final : public Component {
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

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Rigidbody2D>& b);

 private:
  friend class PhysicsWorld2D;
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float gravityScale_ = 1.0f;
  int constraints_ = RigidbodyConstraints2D::None;
  float mass_ = 1.0f;
  // Held here until the body exists (and the scene-file value of "velocity").
  Vec2 velocity_{0, 0};
  float angularVelocity_ = 0.0f;
  Vec2 pendingForce_{0, 0};
  Vec2 pendingImpulse_{0, 0};
  // Physics-world bookkeeping; id 0 = not in the physics world.
  std::uint64_t physicsId_ = 0;
  b2Body* body_ = nullptr;
  std::uint64_t stamp_ = 0;
  float writtenAngle_ = 0.0f;  // radians, the body angle last written to (or read from) the transform
  Vec2 frozenAt_{0, 0};
};

}  // namespace bh

BH_ENUM_NAMES(bh::RigidbodyType2D, {bh::RigidbodyType2D::Dynamic, "Dynamic"},
              {bh::RigidbodyType2D::Kinematic, "Kinematic"}, {bh::RigidbodyType2D::Static, "Static"});
