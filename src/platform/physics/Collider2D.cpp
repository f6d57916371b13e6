/*
 * Holds a collider's shape settings and answers geometric queries on them. WorldBoxOf turns
 * offset, size and transform into an oriented world-space box; bounds and ClosestPoint compute it
 * afresh on each call, and OverlapPoint builds on ClosestPoint. Setters store the value and mark
 * the shape dirty, leaving the rebuild to the physics world. The component hooks enter and remove
 * the collider there, and do nothing when the object has no world or the world has no physics
 * subsystem.
 */
#include "platform/physics/Collider2D.h"

#include <cmath>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxGeometry.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh {

namespace {
// Counter-clockwise by `a` radians: (1, 0) turned by pi/2 becomes (0, 1).
Vec2 Rotate(const Vec2& v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}
bool Finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
PhysicsWorld2D* PhysicsOf(const Component& c) {
  return c.gameObject().hasWorld() ? c.world().GetSubsystem<PhysicsWorld2D>() : nullptr;
}
}  // namespace

float PlanarAngle(const Transform& t) {
  const Vec3 r = t.right();
  return std::atan2(r.y, r.x);
}

OrientedBox WorldBoxOf(const BoxCollider2D& c) {
  const Transform& t = c.transform();
  const glm::mat4 m = t.localToWorldMatrix();
  const Vec2 o = c.offset(), s = c.size();
  // w = 1 applies the translation to the centre; the half axes below use w = 0, so only rotation
  // and scale reach them.
  const glm::vec4 center = m * glm::vec4(o.x, o.y, 0.0f, 1.0f);
  const glm::vec4 ex = m * glm::vec4(s.x * 0.5f, 0.0f, 0.0f, 0.0f);
  const glm::vec4 ey = m * glm::vec4(0.0f, s.y * 0.5f, 0.0f, 0.0f);
  OrientedBox b;
  b.center = {center.x, center.y};
  b.angle = PlanarAngle(t);
  // Lengths are never negative, so a mirrored scale or negative size still gives usable half
  // extents: size 2 under scale -3 gives 3.
  b.half = {glm::length(Vec2(ex.x, ex.y)), glm::length(Vec2(ey.x, ey.y))};
  return b;
}

// ---------------------------------------------------------------- Collider2D

void Collider2D::SetIsTrigger(bool t) {
  if (t == isTrigger_) return;
  isTrigger_ = t;
  MarkShapeDirty();
}

void Collider2D::SetOffset(const Vec2& o) {
  if (!Finite(o)) {
    Log::Warning("collider offset of \"" + gameObject().Path() + "\" is not finite; kept the old one");
    return;
  }
  offset_ = o;
  MarkShapeDirty();
}

bool Collider2D::OverlapPoint(const Vec2& p) const {
  const Vec2 q = ClosestPoint(p);
  // Exact comparison works because ClosestPoint hands back `p` itself, not a recomputed copy, when
  // the point is inside.
  return q.x == p.x && q.y == p.y;
}

// Searches from the collider's own object upwards and takes the nearest body that is active and
// enabled; a disabled one is passed over and the search goes on to the ancestors.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Walked for every moved collider each step: an exact type check, not a cast (the body
  // type is final).
  for (const GameObject* g = &gameObject(); g; g = g->parent())
    for (const auto& c : g->components())
      if (typeid(*c) == typeid(Rigidbody2D))
        if (auto* rb = static_cast<Rigidbody2D*>(c.get()); rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider2D::MarkShapeDirty() {
  // Set even while the collider is outside the physics world (id 0), so the change is not lost;
  // the world is only notified once it knows the collider.
  shapeDirty_ = true;
  if (physicsId_)
    if (auto* pw = PhysicsOf(*this)) pw->MarkDirty();
}

void Collider2D::OnEnable() {
  if (auto* pw = PhysicsOf(*this)) pw->AddCollider(*this);
}
void Collider2D::OnDisable() {
  if (auto* pw = PhysicsOf(*this)) pw->RemoveCollider(*this);
}
void Collider2D::OnDestroy() {
  if (auto* pw = PhysicsOf(*this)) pw->FlushExits(*this);
}

// ---------------------------------------------------------------- BoxCollider2D

void BoxCollider2D::SetSize(const Vec2& s) {
  if (!Finite(s)) {
    Log::Warning("collider size of \"" + gameObject().Path() + "\" is not finite; kept the old one");
    return;
  }
  size_ = s;
  MarkShapeDirty();
}

Bounds BoxCollider2D::bounds() const {
  const OrientedBox b = WorldBoxOf(*this);
  const float c = std::fabs(std::cos(b.angle)), s = std::fabs(std::sin(b.angle));
  // Projects both half axes onto the world axes: half extents (2, 1) turned by 90 degrees give (1,
  // 2).
  const Vec2 ext{c * b.half.x + s * b.half.y, s * b.half.x + c * b.half.y};
  Bounds out;
  out.center = {b.center.x, b.center.y, transform().position().z};
  out.size = {ext.x * 2.0f, ext.y * 2.0f, 0.0f};
  return out;
}

Vec2 BoxCollider2D::ClosestPoint(const Vec2& p) const {
  const OrientedBox b = WorldBoxOf(*this);
  // Undoes the box's rotation, so that the inside test and the clamp work per axis; the result is
  // rotated back below.
  const Vec2 local = Rotate(p - b.center, -b.angle);
  if (std::fabs(local.x) <= b.half.x && std::fabs(local.y) <= b.half.y) return p;
  const Vec2 clamped{Mathf::Clamp(local.x, -b.half.x, b.half.x), Mathf::Clamp(local.y, -b.half.y, b.half.y)};
  return b.center + Rotate(clamped, b.angle);
}

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& b) {
  b.Property<bool>("isTrigger", [](const BoxCollider2D& c) { return c.isTrigger(); },
                   [](BoxCollider2D& c, const bool& v) { c.SetIsTrigger(v); });
  b.Property<Vec2>("offset", [](const BoxCollider2D& c) { return c.offset(); },
                   [](BoxCollider2D& c, const Vec2& v) { c.SetOffset(v); },
                   [](const Vec2& v) -> const char* {
                     // A null answer accepts the value, and text is the reason for refusing it.
                     // This range check belongs to the property; SetOffset itself tests only for
                     // finite values.
                     return PhysicsLimits::CheckCoordinate(v.x).empty() && PhysicsLimits::CheckCoordinate(v.y).empty()
                                ? nullptr
                                : "offset beyond what physics can take (at most ±1000000 world units)";
                   });
  b.Property<Vec2>("size", [](const BoxCollider2D& c) { return c.size(); },
                   [](BoxCollider2D& c, const Vec2& v) { c.SetSize(v); },
                   [](const Vec2& v) -> const char* {
                     return PhysicsLimits::CheckSize(v.x).empty() && PhysicsLimits::CheckSize(v.y).empty()
                                ? nullptr
                                : "size beyond what physics can take (at most ±200000 on an axis)";
                   });
}

}  // namespace bh
