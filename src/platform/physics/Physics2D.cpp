/*
 * Gives game code free functions for physics queries and settings, without passing a world around.
 * Each call looks up the current world's physics subsystem and forwards to it. When there is none,
 * queries come back empty, setters do nothing, and gravity and layer lookups fall back to built-in
 * defaults. Hits and contacts keep only the collider and work out the owning object when asked.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerPlan.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh {

namespace {
PhysicsWorld2D* Physics() { return PhysicsWorld2D::Of(World::CurrentOrNull()); }

// The object a hit or contact names: the body's object when the collider belongs to one.
GameObject* OwnerOf(Collider2D* c) {
  if (!c) return nullptr;
  // The body is searched for at the time of the call, so the answer can change if a body is
  // enabled or disabled after the hit.
  if (Rigidbody2D* rb = c->attachedRigidbody()) return &rb->gameObject();
  return &c->gameObject();
}

// The constant fallback lets layer names resolve before any physics exists; it is shared and never
// modified.
const LayerPlan& Layers() {
  static const LayerPlan builtIn;
  World* w = World::CurrentOrNull();
  PhysicsWorld2D* pw = w ? w->GetSubsystem<PhysicsWorld2D>() : nullptr;
  return pw ? pw->layers() : builtIn;
}
}  // namespace

GameObject* RaycastHit2D::gameObject() const { return OwnerOf(collider); }
Transform* RaycastHit2D::transform() const {
  GameObject* g = gameObject();
  return g ? &g->transform() : nullptr;
}
Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

GameObject* Collision2D::gameObject() const { return OwnerOf(collider); }
Transform* Collision2D::transform() const {
  GameObject* g = gameObject();
  return g ? &g->transform() : nullptr;
}

namespace Physics2D {

Vec2 gravity() {
  auto* pw = Physics();
  return pw ? pw->gravity() : PhysicsWorld2D::DEFAULT_GRAVITY;
}
void SetGravity(const Vec2& g) {
  if (auto* pw = Physics()) pw->SetGravity(g);
}

RaycastHit2D Raycast(const Vec2& origin, const Vec2& direction, float distance, int layerMask) {
  auto* pw = Physics();
  if (!pw) return {};
  auto hits = pw->Raycast(origin, direction, distance, layerMask, true);
  // Callers get a default hit instead of an error when nothing was struck, so they should test its
  // collider before using it.
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> RaycastAll(const Vec2& origin, const Vec2& direction, float distance, int layerMask) {
  auto* pw = Physics();
  return pw ? pw->Raycast(origin, direction, distance, layerMask, false) : std::vector<RaycastHit2D>{};
}

Collider2D* OverlapPoint(const Vec2& point, int layerMask) {
  auto* pw = Physics();
  if (!pw) return nullptr;
  auto found = pw->OverlapPoint(point, layerMask, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> OverlapPointAll(const Vec2& point, int layerMask) {
  auto* pw = Physics();
  return pw ? pw->OverlapPoint(point, layerMask, false) : std::vector<Collider2D*>{};
}

std::vector<Collider2D*> OverlapBoxAll(const Vec2& center, const Vec2& size, int layerMask) {
  auto* pw = Physics();
  return pw ? pw->OverlapBox(center, size, layerMask) : std::vector<Collider2D*>{};
}

void SyncTransforms() {
  if (auto* pw = Physics()) pw->SyncTransforms();
}

// Collides answers false for a layer outside 0..31, so such a layer is reported here as ignored.
bool GetIgnoreLayerCollision(int layerA, int layerB) { return !Layers().Collides(layerA, layerB); }

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // The flag is inverted because the physics world stores which pairs touch. Without a physics
  // world the request is dropped, not kept for a later one.
  if (auto* pw = Physics()) pw->SetLayerCollision(layerA, layerB, !ignore);
}

}  // namespace Physics2D

namespace LayerMask {
int NameToLayer(std::string_view name) { return Layers().NameToLayer(name); }
std::string_view LayerToName(int layer) { return Layers().LayerToName(layer); }
int GetMask(std::initializer_list<std::string_view> names) {
  // Unsigned, so that setting bit 31 is well defined; a mask with layer 31 then comes out as a
  // negative int.
  unsigned mask = 0;
  // Unknown names add no bit. With the built-in plan, "Default" (0) and "UI" (5) give 1 | 32 = 33.
  for (std::string_view n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return static_cast<int>(mask);
}
}  // namespace LayerMask

}  // namespace bh
