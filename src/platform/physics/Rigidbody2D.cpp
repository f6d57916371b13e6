/*
 * Gives a game object's body its motion settings, whether or not a Box2D body exists yet. Setters
 * check or limit their input, keep the result in a field and, once body_ is set, pass it on to
 * Box2D; velocity and position getters prefer the live body. Enabling and disabling register the
 * component with the world's physics subsystem, which also restores the mass after changes that
 * make Box2D recompute it. Angles are degrees here and radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace bh {

namespace {
bool Finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Yields nullptr for an object outside a world, so callers test the result before using it.
PhysicsWorld2D* PhysicsOf(const Component& c) {
  return c.gameObject().hasWorld() ? c.world().GetSubsystem<PhysicsWorld2D>() : nullptr;
}
b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}
}  // namespace

// The step changes the body's velocity, not velocity_, so the field only answers while there is no
// body.
Vec2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(const Vec2& v) {
  // A NaN or infinity would spread through the solver, so the previous velocity stays.
  if (!Finite(v)) {
    Log::Warning("velocity of \"" + gameObject().Path() + "\" is not finite; ignored");
    return;
  }
  velocity_ = PhysicsLimits::ClampLength(v, PhysicsLimits::MAX_SPEED, "velocity", gameObject().Path());
  if (body_) body_->SetLinearVelocity({velocity_.x, velocity_.y});
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  // Box2D would still integrate a set spin on a body with fixed rotation.
  if (constraints_ & RigidbodyConstraints2D::FreezeRotation) degreesPerSecond = 0.0f;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::AddForce(const Vec2& force, ForceMode2D mode) {
  if (!Finite(force)) {
    Log::Warning("force on \"" + gameObject().Path() + "\" is not finite; ignored");
    return;
  }
  const Vec2 f = PhysicsLimits::ClampLength(force, PhysicsLimits::MAX_FORCE, "force", gameObject().Path());
  // Calls made before the body exists add up: two forces of (1, 0) leave (2, 0) pending.
  if (!body_) {
    (mode == ForceMode2D::Force ? pendingForce_ : pendingImpulse_) += f;
    return;
  }
  // Box2D clears accumulated forces after every step, so a force acts for exactly one step.
  if (mode == ForceMode2D::Force) body_->ApplyForceToCenter({f.x, f.y}, true);
  else body_->ApplyLinearImpulseToCenter({f.x, f.y}, true);
}

void Rigidbody2D::SetGravityScale(float s) {
  if (!std::isfinite(s)) return;
  gravityScale_ = PhysicsLimits::Clamp(s, PhysicsLimits::MAX_GRAVITY_SCALE, "gravity scale", gameObject().Path());
  if (body_) body_->SetGravityScale(gravityScale_);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
  // Setting the same type again must not end the current contacts.
  if (t == bodyType_) return;
  bodyType_ = t;
  if (!body_) return;
  auto* pw = PhysicsOf(*this);
  // Contacts are ended before the switch, while they still belong to the old type.
  if (pw) pw->EndContactsOf(*this);
  // SetType recomputes mass from the fixtures, hence ApplyMass afterwards.
  body_->SetType(ToBox2D(t));
  body_->SetAwake(true);
  if (pw) pw->ApplyMass(*this);
}

void Rigidbody2D::SetConstraints(int c) {
  // Unknown bits are dropped: 12 & 7 leaves 4, rotation only.
  constraints_ = c & RigidbodyConstraints2D::FreezeAll;
  if (!body_) return;
  // Box2D can lock rotation but has no per-axis position lock, so the position bits stay in
  // constraints_. A change here also resets the body's mass data.
  body_->SetFixedRotation((constraints_ & RigidbodyConstraints2D::FreezeRotation) != 0);
  if (auto* pw = PhysicsOf(*this)) pw->ApplyMass(*this);
}

void Rigidbody2D::SetMass(float m) {
  // The negated comparisons also catch NaN, which fails every ordering test.
  if (!(m > 0.0f) || !(m <= PhysicsLimits::MAX_MASS)) {
    Log::Warning("mass " + std::to_string(m) + " of \"" + gameObject().Path() + "\" is not positive or beyond 1e9; kept " +
                 std::to_string(mass_));
    return;
  }
  mass_ = m;
  if (body_)
    if (auto* pw = PhysicsOf(*this)) pw->ApplyMass(*this);
}

Vec2 Rigidbody2D::position() const {
  // Without a body the transform is the only source of the position.
  if (!body_) return ToVec2(transform().position());
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::OnEnable() {
  if (auto* pw = PhysicsOf(*this)) pw->AddBody(*this);
}
void Rigidbody2D::OnDisable() {
  if (auto* pw = PhysicsOf(*this)) pw->RemoveBody(*this);
}

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& b) {
  b.Property<RigidbodyType2D>("bodyType", [](const Rigidbody2D& r) { return r.bodyType(); },
                              [](Rigidbody2D& r, const RigidbodyType2D& v) { r.SetBodyType(v); });
  b.Property<float>("gravityScale", [](const Rigidbody2D& r) { return r.gravityScale(); },
                    [](Rigidbody2D& r, const float& v) { r.SetGravityScale(v); });
  b.Property<float>("mass", [](const Rigidbody2D& r) { return r.mass(); },
                    [](Rigidbody2D& r, const float& v) { r.SetMass(v); },
                    [](const float& v) -> const char* { return v > 0.0f ? nullptr : "mass must be positive"; });
  b.Property<int>("constraints", [](const Rigidbody2D& r) { return r.constraints(); },
                  [](Rigidbody2D& r, const int& v) { r.SetConstraints(v); },
                  [](const int& v) -> const char* {
                    // Stricter than SetConstraints: 5 (x and rotation) passes, 8 is reported
                    // instead of masked away.
                    return (v & ~RigidbodyConstraints2D::FreezeAll) == 0 ? nullptr
                                                                         : "constraints are the bits 1 (x), 2 (y), 4 (rotation)";
                  });
  b.Property<Vec2>("velocity", [](const Rigidbody2D& r) { return r.velocity(); },
                   [](Rigidbody2D& r, const Vec2& v) { r.SetVelocity(v); });
}

}  // namespace bh
