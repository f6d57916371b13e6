// Design: Box2D does the simulation; the game's contact semantics live here.
// - Every collider is one fixture: on the b2Body of the Rigidbody2D it belongs to (its
//   object or the nearest ancestor with an enabled body), or on a static body of its own.
//   Shapes are expressed in the body's frame, so children's colliders follow their parents.
// - Transforms carry change stamps. Before each step (and each query) a body whose stamp
//   moved is teleported, and a collider whose stamp moved gets its shape recomputed; after
//   the step bodies write their pose back silently, so the write-back is not a teleport.
// - A b2ContactListener only keeps the set of touching contacts; after each step the pairs
//   are read from that set, plus the trigger pairs Box2D never makes (no dynamic side, but a
//   Rigidbody2D on one side), sought around the colliders of those bodies and tested with
//   b2TestOverlap. The pair set is diffed against the previous one
//   (keyed by collider creation ids, never by address) to give enter/stay/exit, and the
//   callbacks run only after Box2D has returned. Disabling, destroying or re-typing
//   removes pairs at once and owes their exits to the next dispatch.
// - Queries sync too, but skip it when the global transform stamp counter has not moved.
// - Sleeping is off: a teleported static trigger must see a resting body at once.
#include "platform/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_set>

#include "platform/core/Component.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxGeometry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh {

namespace {
constexpr float MIN_HALF_EXTENT = 0.0005f;   // Box2D asserts on a zero-area polygon
constexpr float SHAPE_EPSILON = 1e-6f;
constexpr float REFINE_BEYOND = 64.0f;       // long rays lose precision in fractions
constexpr float DEFAULT_FRICTION = 0.4f;

b2Vec2 B(const Vec2& v) { return {v.x, v.y}; }
Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }
// A rotation that became NaN (a scale of zero, an angle of 1e308 degrees) is no angle.
float SafeAngle(const Transform& t) { return PhysicsLimits::Clamp(PlanarAngle(t), 4.0f, "rotation", t.gameObject().Path()); }
bool Finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
Vec2 Rotate(const Vec2& v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

template <class Fn>
class QueryFn : public b2QueryCallback {
 public:
  explicit QueryFn(Fn fn) : fn_(std::move(fn)) {}
  bool ReportFixture(b2Fixture* f) override { return fn_(f); }

 private:
  Fn fn_;
};
template <class Fn>
class RayFn : public b2RayCastCallback {
 public:
  explicit RayFn(Fn fn) : fn_(std::move(fn)) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    return fn_(f, p, n, fraction);
  }

 private:
  Fn fn_;
};
// b2TestOverlap's answer (the shapes with their skins within 10 epsilon) for the common case
// of two unturned boxes, from their distance on each axis; GJK only when that distance lies
// within rounding of the skins, so the answer is always GJK's. Most trigger pairs without a
// dynamic side are such boxes (enemies on tiles), and GJK costs about 25 times as much.
bool BoxAxes(const b2Shape* s, const b2Transform& xf, b2Vec2& lo, b2Vec2& hi) {
  if (s->GetType() != b2Shape::e_polygon || xf.q.s != 0.0f || xf.q.c != 1.0f) return false;
  const auto* p = static_cast<const b2PolygonShape*>(s);
  if (p->m_count != 4) return false;
  const b2Vec2* v = p->m_vertices;
  const bool axisAligned = (v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x) ||
                           (v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y == v[0].y);
  if (!axisAligned) return false;
  lo = hi = v[0];
  for (int i = 1; i < 4; ++i) {
    lo = b2Min(lo, v[i]);
    hi = b2Max(hi, v[i]);
  }
  lo += xf.p;
  hi += xf.p;
  return true;
}

bool ShapesOverlap(const b2Fixture* fa, const b2Transform& xa, const b2Fixture* fb, const b2Transform& xb) {
  const b2Shape* a = fa->GetShape();
  const b2Shape* b = fb->GetShape();
  b2Vec2 alo, ahi, blo, bhi;
  if (BoxAxes(a, xa, alo, ahi) && BoxAxes(b, xb, blo, bhi)) {
    const float dx = std::max({0.0f, blo.x - ahi.x, alo.x - bhi.x});
    const float dy = std::max({0.0f, blo.y - ahi.y, alo.y - bhi.y});
    const float d = std::sqrt(dx * dx + dy * dy);
    const float skins = a->m_radius + b->m_radius;
    const float scale = std::max({std::fabs(alo.x), std::fabs(alo.y), std::fabs(ahi.x), std::fabs(ahi.y),
                                  std::fabs(blo.x), std::fabs(blo.y), std::fabs(bhi.x), std::fabs(bhi.y)});
    const float margin = 1e-3f + 1e-5f * scale;  // far above GJK's rounding at these sizes
    if (d < skins - margin) return true;
    if (d > skins + margin) return false;
  }
  return b2TestOverlap(a, 0, b, 0, xa, xb);
}

// Strictly inside: `a` holds none of `u`'s edges, so a union without `a` is still `u`.
bool Inside(const b2AABB& a, const b2AABB& u) {
  return a.lowerBound.x > u.lowerBound.x && a.lowerBound.y > u.lowerBound.y && a.upperBound.x < u.upperBound.x &&
         a.upperBound.y < u.upperBound.y;
}

template <class Fn>
void Query(b2World& w, const b2AABB& box, Fn fn) {
  QueryFn<Fn> cb(std::move(fn));
  w.QueryAABB(&cb, box);
}

int Depth(const GameObject& g) {
  int d = 0;
  for (const GameObject* p = g.parent(); p; p = p->parent()) ++d;
  return d;
}

template <class Fn>
void Guarded(Component& c, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Write(LogLevel::Exception,
               std::string(c.TypeName()) + "." + hook + " on \"" + c.gameObject().Path() + "\": " + e.what());
  }
}
}  // namespace

class PhysicsWorld2D::Filter : public b2ContactFilter {
 public:
  explicit Filter(const LayerPlan& plan) : plan_(plan) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return plan_.Collides(ColliderOf(a)->gameObject().layer(), ColliderOf(b)->gameObject().layer());
  }

 private:
  const LayerPlan& plan_;
};

// Box2D's touching contacts as it reports them (it ends every one it destroys), so a step's
// pairs need not walk every contact of the broad phase.
class PhysicsWorld2D::Contacts : public b2ContactListener {
 public:
  void BeginContact(b2Contact* c) override { touching.insert(c); }
  void EndContact(b2Contact* c) override { touching.erase(c); }
  std::unordered_set<b2Contact*> touching;
};

PhysicsWorld2D::PhysicsWorld2D(World& world) : world_(world) {
  try {
    layers_ = LayerPlan::Load(world.content().root());
  } catch (const ContentError& e) {
    Log::Error(std::string("layer plan not loaded, every layer touches every other: ") + e.what());
    layers_ = LayerPlan();
  }
  filter_ = std::make_unique<Filter>(layers_);
  b2_ = std::make_unique<b2World>(B(DEFAULT_GRAVITY));
  b2_->SetAllowSleeping(false);
  b2_->SetContactFilter(filter_.get());
  contacts_ = std::make_unique<Contacts>();
  b2_->SetContactListener(contacts_.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // Components that outlive this subsystem must not point into the dead Box2D world.
  for (auto& [id, c] : colliders_) {
    c->physicsId_ = 0;
    c->fixture_ = nullptr;
    c->ownBody_ = nullptr;
    c->attached_ = nullptr;
  }
  for (auto& [id, rb] : bodies_) {
    rb->physicsId_ = 0;
    rb->body_ = nullptr;
  }
}

PhysicsWorld2D* PhysicsWorld2D::Of(World* world) {
  PhysicsWorld2D* pw = world ? world->GetSubsystem<PhysicsWorld2D>() : nullptr;
  if (!pw) Log::Error("physics query without a physics world");
  return pw;
}

Vec2 PhysicsWorld2D::gravity() const { return V(b2_->GetGravity()); }
void PhysicsWorld2D::SetGravity(const Vec2& g) {
  if (!Finite(g)) {
    Log::Warning("gravity is not finite; kept the old one");
    return;
  }
  b2_->SetGravity(B(g));
}

void PhysicsWorld2D::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= LayerPlan::LAYER_COUNT || b < 0 || b >= LayerPlan::LAYER_COUNT) {
    Log::Warning("layer collision between " + std::to_string(a) + " and " + std::to_string(b) + ": outside 0..31");
    return;
  }
  if (layers_.Collides(a, b) == collide) return;
  layers_.SetCollides(a, b, collide);
  for (auto& [id, c] : colliders_)
    if (c->fixture_) c->fixture_->Refilter();
}

bool PhysicsWorld2D::InMask(const Collider2D& c, int mask) const {
  return (static_cast<unsigned>(mask) >> c.gameObject().layer()) & 1u;
}

// ---------------------------------------------------------------- membership

void PhysicsWorld2D::AddBody(Rigidbody2D& rb) {
  if (rb.physicsId_) return;
  const Transform& t = rb.transform();
  b2BodyDef d;
  d.type = rb.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
           : rb.bodyType_ == RigidbodyType2D::Static  ? b2_staticBody
                                                      : b2_dynamicBody;
  const std::string& path = rb.gameObject().Path();
  d.position = B(PhysicsLimits::Clamp(ToVec2(t.position()), PhysicsLimits::MAX_COORDINATE, "position", path));
  d.angle = SafeAngle(t);
  d.linearVelocity = B(PhysicsLimits::ClampLength(rb.velocity_, PhysicsLimits::MAX_SPEED, "velocity", path));
  d.angularVelocity = PhysicsLimits::Clamp(rb.angularVelocity_ * Mathf::Deg2Rad, PhysicsLimits::MAX_SPEED, "spin", path);
  d.gravityScale = PhysicsLimits::Clamp(rb.gravityScale_, PhysicsLimits::MAX_GRAVITY_SCALE, "gravity scale", path);
  d.fixedRotation = (rb.constraints_ & RigidbodyConstraints2D::FreezeRotation) != 0;
  d.allowSleep = false;
  d.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = b2_->CreateBody(&d);
  rb.physicsId_ = ++nextId_;
  rb.stamp_ = t.LatestChangeStamp();
  rb.writtenAngle_ = d.angle;
  bodies_[rb.physicsId_] = &rb;
  if (rb.pendingForce_ != Vec2(0, 0))
    rb.body_->ApplyForceToCenter(B(PhysicsLimits::ClampLength(rb.pendingForce_, PhysicsLimits::MAX_FORCE, "force", path)), true);
  if (rb.pendingImpulse_ != Vec2(0, 0))
    rb.body_->ApplyLinearImpulseToCenter(
        B(PhysicsLimits::ClampLength(rb.pendingImpulse_, PhysicsLimits::MAX_FORCE, "impulse", path)), true);
  rb.pendingForce_ = rb.pendingImpulse_ = {0, 0};
  ApplyMass(rb);
  attachDirty_ = true;
  boundsDirty_ = true;  // the static boxes stay: colliders change sides in SyncCollider
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D& rb) {
  if (!rb.physicsId_) return;
  rb.velocity_ = V(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * Mathf::Rad2Deg;
  for (auto& [id, c] : colliders_)
    if (c->attached_ == &rb) {
      DetachFixture(*c);
      c->attached_ = nullptr;
      c->attachDirty_ = true;
    }
  b2_->DestroyBody(rb.body_);
  bodies_.erase(rb.physicsId_);
  rb.body_ = nullptr;
  rb.physicsId_ = 0;
  attachDirty_ = true;
  boundsDirty_ = true;  // the static boxes stay: colliders change sides in SyncCollider
}

void PhysicsWorld2D::AddCollider(Collider2D& c) {
  if (c.physicsId_) return;
  c.physicsId_ = ++nextId_;
  c.box_ = dynamic_cast<BoxCollider2D*>(&c);
  c.stamp_ = 0;
  c.layer_ = -1;
  c.shapeDirty_ = true;
  c.attachDirty_ = true;
  colliders_[c.physicsId_] = &c;
  SyncCollider(c);
  dirty_ = true;
}

void PhysicsWorld2D::RemoveCollider(Collider2D& c) {
  if (!c.physicsId_) return;
  EndPairsOf(c);
  Rigidbody2D* rb = c.attached_;
  const bool wasStatic = c.fixture_ && !rb;
  DetachFixture(c);
  if (c.ownBody_) {
    b2_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  }
  if (rb) ApplyMass(*rb);
  colliders_.erase(c.physicsId_);
  c.physicsId_ = 0;
  c.attached_ = nullptr;
  boundsDirty_ = true;
  if (wasStatic) staticBoundsDirty_ = true;
}

void PhysicsWorld2D::DetachFixture(Collider2D& c) {
  if (!c.fixture_) return;
  if (c.attached_) boundsExact_ = false;  // a static box is accounted for by its callers
  if (c.fixture_->IsSensor()) --sensors_;
  c.fixture_->GetBody()->DestroyFixture(c.fixture_);
  c.fixture_ = nullptr;
  c.shapeDirty_ = true;
}

void PhysicsWorld2D::CountPairs(int delta) {
  for (auto& [k, p] : pairs_)
    for (Collider2D* c : {p.ca.get(), p.cb.get()})
      if (c) pairCount_[c] += delta;
}

void PhysicsWorld2D::EndPairsOf(Collider2D& c) {
  // Most colliders that go touch nothing: no walk.
  if (auto n = pairCount_.find(&c); n == pairCount_.end() || n->second <= 0) return;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.ca.get() == &c || it->second.cb.get() == &c) {
      for (Collider2D* o : {it->second.ca.get(), it->second.cb.get()})
        if (o) --pairCount_[o];
      pendingExits_.push_back(Event{it->second.trigger ? EventKind::TriggerExit : EventKind::CollisionExit,
                                    it->second.ca, it->second.cb, {}, {0, 0}, {0, 0}});
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
}

void PhysicsWorld2D::EndContactsOf(Rigidbody2D& rb) {
  for (auto& [id, c] : colliders_)
    if (c->attached_ == &rb) EndPairsOf(*c);
}

void PhysicsWorld2D::FlushExits(Collider2D& c) {
  std::vector<Event> now;
  for (auto it = pendingExits_.begin(); it != pendingExits_.end();) {
    if (it->ca.get() == &c || it->cb.get() == &c) {
      now.push_back(std::move(*it));
      it = pendingExits_.erase(it);
    } else {
      ++it;
    }
  }
  // Outside the frame loop (world teardown, a direct scene switch) nobody is owed an exit.
  if (world_.isStepping()) Dispatch(now);
}

void PhysicsWorld2D::ApplyMass(Rigidbody2D& rb) {
  boundsExact_ = false;  // after a new fixture or a change of body type (a static body's boxes shrink)
  if (!rb.body_ || rb.body_->GetType() != b2_dynamicBody) return;
  rb.body_->ResetMassData();
  b2MassData md;
  rb.body_->GetMassData(&md);
  if (md.mass > 0.0f) {
    const float k = rb.mass_ / md.mass;
    md.mass = rb.mass_;
    md.I *= k;
  } else {
    md.mass = rb.mass_;
    md.center = {0, 0};
    md.I = 0.0f;
  }
  rb.body_->SetMassData(&md);
}

// ---------------------------------------------------------------- sync

void PhysicsWorld2D::SyncTransforms(bool force) {
  stampProbe_.transform().SetLocalPosition(Vec3(0, 0, 0));
  const std::uint64_t probe = stampProbe_.transform().ownChangeStamp();
  const bool untouched = probe == lastProbe_ + 1;
  lastProbe_ = probe;
  // A layer change notes its object but draws no stamp: a forced sync takes the list anyway.
  if (!force && untouched && !dirty_ && !attachDirty_) return;
  const bool complete = world_.TakeMoved(moved_);
  // Between full syncs every collider has its fixture and no pending flags, so the full walk
  // would only act on bodies and colliders under moved objects (a move, a reparent and a
  // layer change each note their object): visit just those.
  if (!dirty_ && !attachDirty_ && complete) {
    SyncMoved();
    return;
  }
  moved_.clear();
  dirty_ = false;
  for (auto& [id, rb] : bodies_) SyncBody(*rb);
  for (auto& [id, c] : colliders_) SyncCollider(*c);
  attachDirty_ = false;
}

void PhysicsWorld2D::SyncBody(Rigidbody2D& rb) {
  const Transform& t = rb.transform();
  const std::uint64_t s = t.LatestChangeStamp();
  if (s == rb.stamp_) return;
  rb.stamp_ = s;
  const float angle = SafeAngle(t);
  // The union of every box stays exact through the teleport when none of the body's boxes
  // held one of its edges: the union of the others is then the old one.
  bool keep = boundsExact_ && !staticBoundsDirty_;
  for (const b2Fixture* f = rb.body_->GetFixtureList(); keep && f; f = f->GetNext()) keep = Inside(f->GetAABB(0), bounds_);
  rb.body_->SetTransform(
      B(PhysicsLimits::Clamp(ToVec2(t.position()), PhysicsLimits::MAX_COORDINATE, "position", rb.gameObject().Path())),
      angle);
  rb.body_->SetAwake(true);
  rb.writtenAngle_ = angle;
  if (keep)
    for (const b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext()) bounds_.Combine(f->GetAABB(0));
  boundsExact_ = keep;
  boundsDirty_ = true;
}

void PhysicsWorld2D::CollectMoved(const GameObject& g, std::vector<Rigidbody2D*>& bodies,
                                  std::vector<Collider2D*>& colliders) {
  // Exact type tests, not casts: both types are final, and this runs for every object a
  // probe's sync finds moved.
  for (auto& comp : g.components()) {
    const std::type_info& type = typeid(*comp);
    if (type == typeid(Rigidbody2D)) {
      if (auto* rb = static_cast<Rigidbody2D*>(comp.get()); rb->physicsId_) bodies.push_back(rb);
    } else if (type == typeid(BoxCollider2D)) {
      if (auto* c = static_cast<BoxCollider2D*>(comp.get()); c->physicsId_) colliders.push_back(c);
    }
  }
  for (auto& child : g.children()) CollectMoved(*child, bodies, colliders);
}

void PhysicsWorld2D::SyncMoved() {
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  for (auto& r : moved_)
    if (const GameObject* g = r.get()) CollectMoved(*g, bodies, colliders);
  moved_.clear();
  // The full walk's order: bodies, then colliders, each by physics id.
  auto byId = [](const auto* a, const auto* b) { return a->physicsId_ < b->physicsId_; };
  std::sort(bodies.begin(), bodies.end(), byId);
  bodies.erase(std::unique(bodies.begin(), bodies.end()), bodies.end());
  std::sort(colliders.begin(), colliders.end(), byId);
  colliders.erase(std::unique(colliders.begin(), colliders.end()), colliders.end());
  for (Rigidbody2D* rb : bodies) SyncBody(*rb);
  for (Collider2D* c : colliders) SyncCollider(*c);
}

void PhysicsWorld2D::SyncCollider(Collider2D& c) {
  BoxCollider2D* box = c.box_;
  if (!box) return;
  const std::uint64_t stamp = c.transform().LatestChangeStamp();
  const bool moved = stamp != c.stamp_;
  if (moved || attachDirty_ || c.attachDirty_) {
    Rigidbody2D* rb = c.attachedRigidbody();
    if (rb && !rb->body_) rb = nullptr;
    if (rb != c.attached_) {
      staticBoundsDirty_ = true;  // the fixture leaves or joins the static ones
      Rigidbody2D* old = c.attached_;
      DetachFixture(c);
      if (old) ApplyMass(*old);
      c.attached_ = rb;
    }
    if (rb && c.ownBody_) {
      b2_->DestroyBody(c.ownBody_);
      c.ownBody_ = nullptr;
    }
    c.attachDirty_ = false;
  }
  const int layer = c.gameObject().layer();
  if (!moved && !c.shapeDirty_ && c.fixture_) {
    if (layer != c.layer_) {
      c.layer_ = layer;
      c.fixture_->Refilter();
    }
    return;
  }
  const bool layerChanged = layer != c.layer_;
  c.stamp_ = stamp;
  c.layer_ = layer;
  boundsDirty_ = true;
  // A static box that held no edge of the static union is replaced in it by its new box at
  // the end, instead of a walk of every static collider at the next unlimited ray.
  bool keepStatic = false;
  if (!c.attached_) {
    keepStatic = !staticBoundsDirty_ && staticAny_ && (!c.fixture_ || Inside(c.fixture_->GetAABB(0), staticBounds_));
    staticBoundsDirty_ = true;
  }

  OrientedBox wb = WorldBoxOf(*box);
  const std::string& path = c.gameObject().Path();
  wb.center = PhysicsLimits::Clamp(wb.center, PhysicsLimits::MAX_COORDINATE, "collider position", path);
  wb.half = PhysicsLimits::Clamp(wb.half, PhysicsLimits::MAX_HALF_EXTENT, "collider size", path);
  wb.angle = PhysicsLimits::Clamp(wb.angle, 4.0f, "collider rotation", path);
  b2Body* body = nullptr;
  if (c.attached_) {
    body = c.attached_->body_;
  } else {
    const float angle = SafeAngle(c.transform());
    const b2Vec2 pos = B(PhysicsLimits::Clamp(ToVec2(c.transform().position()), PhysicsLimits::MAX_COORDINATE, "position", path));
    if (!c.ownBody_) {
      b2BodyDef d;
      d.type = b2_staticBody;
      d.position = pos;
      d.angle = angle;
      c.ownBody_ = b2_->CreateBody(&d);
    } else if (moved) {
      c.ownBody_->SetTransform(pos, angle);
    }
    body = c.ownBody_;
  }
  const b2Vec2 bp = body->GetPosition();
  const float ba = body->GetAngle();
  const Vec2 center = Rotate(wb.center - V(bp), -ba);
  // Far from its body a tiny box loses its corners to float rounding, and its inertia about
  // its centre (a large number minus a large number) comes out negative: Box2D asserts on
  // both. A box with mass keeps at least a thousandth of its distance; one without, a millionth.
  const bool massive = !c.isTrigger_ && body->GetType() == b2_dynamicBody;
  const float minHalf = std::max(MIN_HALF_EXTENT, (std::fabs(center.x) + std::fabs(center.y)) * (massive ? 1e-3f : 1e-6f));
  b2PolygonShape shape;
  shape.SetAsBox(std::max(wb.half.x, minHalf), std::max(wb.half.y, minHalf), B(center), wb.angle - ba);

  if (c.fixture_ && c.fixture_->GetBody() == body && c.fixture_->IsSensor() == c.isTrigger_) {
    const auto* cur = static_cast<const b2PolygonShape*>(c.fixture_->GetShape());
    bool same = cur->m_count == shape.m_count;
    for (int i = 0; same && i < shape.m_count; ++i)
      same = std::fabs(cur->m_vertices[i].x - shape.m_vertices[i].x) <= SHAPE_EPSILON &&
             std::fabs(cur->m_vertices[i].y - shape.m_vertices[i].y) <= SHAPE_EPSILON;
    if (same) {
      c.shapeDirty_ = false;
      if (layerChanged) c.fixture_->Refilter();
      if (keepStatic) KeepStatic(c);
      return;
    }
  }
  DetachFixture(c);
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.isSensor = c.isTrigger_;
  fd.density = c.isTrigger_ ? 0.0f : 1.0f;  // triggers carry no mass
  fd.friction = DEFAULT_FRICTION;
  fd.restitution = 0.0f;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.fixture_ = body->CreateFixture(&fd);
  if (fd.isSensor) ++sensors_;
  c.shapeDirty_ = false;
  if (c.attached_) ApplyMass(*c.attached_);
  if (keepStatic) KeepStatic(c);
}

void PhysicsWorld2D::KeepStatic(const Collider2D& c) {
  const b2AABB& a = c.fixture_->GetAABB(0);
  staticBounds_.Combine(a);
  if (boundsExact_) bounds_.Combine(a);  // the old box held no edge of the larger union either
  staticBoundsDirty_ = false;
}

// ---------------------------------------------------------------- step

void PhysicsWorld2D::OnFixedStep(World&) { Simulate(TimeState::FIXED_DELTA); }

void PhysicsWorld2D::ApplyConstraintsBefore() {
  for (auto& [id, rb] : bodies_) {
    const int frozen = rb->constraints_ & RigidbodyConstraints2D::FreezePosition;
    if (!frozen || rb->body_->GetType() != b2_dynamicBody) continue;
    b2Vec2 v = rb->body_->GetLinearVelocity();
    if (frozen & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
    if (frozen & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
    rb->body_->SetLinearVelocity(v);
    rb->frozenAt_ = V(rb->body_->GetPosition());
  }
}

void PhysicsWorld2D::WriteBack() {
  std::vector<std::pair<int, Rigidbody2D*>> order;
  order.reserve(bodies_.size());
  for (auto& [id, rb] : bodies_)
    if (rb->body_->GetType() != b2_staticBody) order.emplace_back(Depth(rb->gameObject()), rb);
  // Parents first, so a child body's world pose is written against its parent's new pose.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, rb] : order) {
    b2Body* body = rb->body_;
    const int frozen = rb->constraints_ & RigidbodyConstraints2D::FreezePosition;
    if (frozen && body->GetType() == b2_dynamicBody) {
      b2Vec2 p = body->GetPosition(), v = body->GetLinearVelocity();
      if (frozen & RigidbodyConstraints2D::FreezePositionX) p.x = rb->frozenAt_.x, v.x = 0;
      if (frozen & RigidbodyConstraints2D::FreezePositionY) p.y = rb->frozenAt_.y, v.y = 0;
      if (p.x != body->GetPosition().x || p.y != body->GetPosition().y) body->SetTransform(p, body->GetAngle());
      body->SetLinearVelocity(v);
    }
    // Forces applied step after step can grow a speed without bound.
    const Vec2 v = V(body->GetLinearVelocity());
    if (const Vec2 cv = PhysicsLimits::ClampLength(v, PhysicsLimits::MAX_SPEED, "velocity", rb->gameObject().Path()); cv != v)
      body->SetLinearVelocity(B(cv));
    Transform& t = rb->transform();
    const b2Vec2 p = body->GetPosition();
    const float angle = body->GetAngle();
    Quat q = t.rotation();
    if (angle != rb->writtenAngle_) q = glm::angleAxis(angle - rb->writtenAngle_, Vec3(0, 0, 1)) * q;
    rb->writtenAngle_ = angle;
    t.SetWorldPoseSilently(Vec3(p.x, p.y, t.position().z), q);
  }
}

void PhysicsWorld2D::Simulate(float dt) {
  SyncTransforms(true);  // also picks up layer changes, which carry no stamp
  ApplyConstraintsBefore();
  b2_->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
  WriteBack();
  boundsDirty_ = true;
  boundsExact_ = false;

  std::map<PairKey, Pair> current;
  CollectPairs(current);
  auto velOf = [](Collider2D* c) {
    return c && c->attached_ && c->attached_->body_ ? V(c->attached_->body_->GetLinearVelocity()) : Vec2(0, 0);
  };
  std::vector<Event> events = std::move(pendingExits_);
  pendingExits_.clear();
  for (auto& [k, old] : pairs_) {
    auto it = current.find(k);
    if (it == current.end() || it->second.trigger != old.trigger)
      events.push_back(Event{old.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, old.ca, old.cb, {},
                             velOf(old.ca.get()), velOf(old.cb.get())});
  }
  for (auto& [k, cur] : current) {
    auto it = pairs_.find(k);
    const bool stay = it != pairs_.end() && it->second.trigger == cur.trigger;
    EventKind kind = cur.trigger ? (stay ? EventKind::TriggerStay : EventKind::TriggerEnter)
                                 : (stay ? EventKind::CollisionStay : EventKind::CollisionEnter);
    // The kept pairs never read their contact points again.
    events.push_back(Event{kind, cur.ca, cur.cb, std::move(cur.contactsA), velOf(cur.ca.get()), velOf(cur.cb.get())});
  }
  pairCount_.clear();
  pairs_ = std::move(current);
  CountPairs(+1);
  Dispatch(events);
  stampProbe_.transform().SetLocalPosition(Vec3(0, 0, 0));
  lastProbe_ = stampProbe_.transform().ownChangeStamp();
}

void PhysicsWorld2D::CollectPairs(std::map<PairKey, Pair>& out) {
  // Keyed by collider ids, so the set's order does not matter.
  for (b2Contact* k : contacts_->touching) {
    if (!k->IsTouching() || !k->IsEnabled()) continue;
    b2Fixture* fa = k->GetFixtureA();
    b2Fixture* fb = k->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    bool aIsFixtureA = true;
    if (a->physicsId_ > b->physicsId_) {
      std::swap(a, b);
      aIsFixtureA = false;
    }
    Pair p;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    p.ca = a;
    p.cb = b;
    if (!p.trigger) {
      b2WorldManifold wm;
      k->GetWorldManifold(&wm);
      // Box2D's normal points from fixture A to B; ours points towards the receiving side.
      const Vec2 n = aIsFixtureA ? -V(wm.normal) : V(wm.normal);
      for (int i = 0; i < k->GetManifold()->pointCount; ++i)
        p.contactsA.push_back(ContactPoint2D{V(wm.points[i]), n, b, a});
    }
    out[PairKey{a->physicsId_, b->physicsId_}] = std::move(p);
  }

  // Trigger pairs with no dynamic side: Box2D makes no contact for them. Only colliders on a
  // body that is not dynamic start one (the pair set is keyed, so the walk order is free).
  if (!sensors_) return;  // each pair has a trigger side
  for (auto& [bodyId, rb] : bodies_) {
    if (!rb->body_ || rb->body_->GetType() == b2_dynamicBody) continue;
    for (b2Fixture* fc = rb->body_->GetFixtureList(); fc; fc = fc->GetNext()) {
      Collider2D* c = ColliderOf(fc);
      b2Body* bc = rb->body_;
      Query(*b2_, fc->GetAABB(0), [&](b2Fixture* f) {
        b2Body* bf = f->GetBody();
        if (f == fc || bf == bc || bf->GetType() == b2_dynamicBody) return true;
        if (!f->IsSensor() && !fc->IsSensor()) return true;
        Collider2D* o = ColliderOf(f);
        if (!layers_.Collides(c->gameObject().layer(), o->gameObject().layer())) return true;
        const PairKey key = c->physicsId_ < o->physicsId_ ? PairKey{c->physicsId_, o->physicsId_}
                                                            : PairKey{o->physicsId_, c->physicsId_};
        if (out.count(key)) return true;
        if (!ShapesOverlap(fc, bc->GetTransform(), f, bf->GetTransform())) return true;
        Pair p;
        p.trigger = true;
        p.ca = c->physicsId_ < o->physicsId_ ? c : o;
        p.cb = c->physicsId_ < o->physicsId_ ? o : c;
        out[key] = std::move(p);
        return true;
      });
    }
  }
}

// ---------------------------------------------------------------- callbacks

void PhysicsWorld2D::Dispatch(std::vector<Event>& events) {
  for (const Event& e : events) {
    if (!e.ca.get() || !e.cb.get()) continue;
    Deliver(e, true);
    if (!e.ca.get() || !e.cb.get()) continue;
    Deliver(e, false);
  }
}

void PhysicsWorld2D::Deliver(const Event& e, bool sideA) {
  Collider2D* self = sideA ? e.ca.get() : e.cb.get();
  Collider2D* other = sideA ? e.cb.get() : e.ca.get();
  const std::uint16_t emptyBit = e.kind == EventKind::TriggerEnter     ? Component::EMPTY_TRIGGER_ENTER
                                 : e.kind == EventKind::TriggerStay    ? Component::EMPTY_TRIGGER_STAY
                                 : e.kind == EventKind::TriggerExit    ? Component::EMPTY_TRIGGER_EXIT
                                 : e.kind == EventKind::CollisionEnter ? Component::EMPTY_COLLISION_ENTER
                                 : e.kind == EventKind::CollisionStay  ? Component::EMPTY_COLLISION_STAY
                                                                       : Component::EMPTY_COLLISION_EXIT;
  // The collider's own object, then the object of the body it belongs to.
  GameObject* targets[2] = {&self->gameObject(), nullptr};
  // The body the fixture is attached to, as the last sync found it (no walk per event).
  if (Rigidbody2D* rb = self->attached_; rb && &rb->gameObject() != targets[0])
    targets[1] = &rb->gameObject();
  // Most events (a trigger stay every step) reach no component that takes them: nothing to
  // build or guard then.
  auto takes = [emptyBit](const GameObject* g) {
    if (g)
      for (const auto& comp : g->components())
        if (!(comp->emptyHooks_ & emptyBit)) return true;
    return false;
  };
  if (!takes(targets[0]) && !takes(targets[1])) return;
  Collision2D col;
  const bool collision =
      e.kind == EventKind::CollisionEnter || e.kind == EventKind::CollisionStay || e.kind == EventKind::CollisionExit;
  if (collision) {
    col.collider = other;
    col.otherCollider = self;
    col.rigidbody = other->attached_;
    col.relativeVelocity = sideA ? e.velB - e.velA : e.velA - e.velB;
    col.contacts = e.contactsA;
    if (!sideA)
      for (auto& cp : col.contacts) {
        cp.normal = -cp.normal;
        std::swap(cp.collider, cp.otherCollider);
      }
  }
  Ref<Collider2D> selfRef(self), otherRef(other);
  for (GameObject* g : targets) {
    if (!g) continue;
    Ref<GameObject> gr(g);
    for (std::size_t i = 0; gr.get() && i < g->components().size(); ++i) {
      if (!otherRef.get() || !selfRef.get()) return;
      Component* comp = g->components()[i].get();
      // A hook the type leaves alone does nothing: skipped before the activity walk.
      if (comp->emptyHooks_ & emptyBit) continue;
      if (!g->activeInHierarchy()) break;
      if (comp->IsDestroyRequested()) continue;
      switch (e.kind) {
        case EventKind::TriggerEnter: Guarded(*comp, "OnTriggerEnter2D", [&] { comp->OnTriggerEnter2D(*other); }); break;
        case EventKind::TriggerStay: Guarded(*comp, "OnTriggerStay2D", [&] { comp->OnTriggerStay2D(*other); }); break;
        case EventKind::TriggerExit: Guarded(*comp, "OnTriggerExit2D", [&] { comp->OnTriggerExit2D(*other); }); break;
        case EventKind::CollisionEnter: Guarded(*comp, "OnCollisionEnter2D", [&] { comp->OnCollisionEnter2D(col); }); break;
        case EventKind::CollisionStay: Guarded(*comp, "OnCollisionStay2D", [&] { comp->OnCollisionStay2D(col); }); break;
        case EventKind::CollisionExit: Guarded(*comp, "OnCollisionExit2D", [&] { comp->OnCollisionExit2D(col); }); break;
      }
    }
  }
}

// ---------------------------------------------------------------- queries

std::vector<Collider2D*> PhysicsWorld2D::PointQuery(const Vec2& p, int layerMask, bool firstOnly) {
  std::vector<Collider2D*> out;
  b2AABB box;
  box.lowerBound = box.upperBound = B(p);
  if (firstOnly) {
    // The first by id is all a probe wants: no list to gather and sort.
    Collider2D* first = nullptr;
    Query(*b2_, box, [&](b2Fixture* f) {
      Collider2D* c = ColliderOf(f);
      if ((!first || c->physicsId_ < first->physicsId_) && InMask(*c, layerMask) && f->TestPoint(B(p))) first = c;
      return true;
    });
    if (first) out.push_back(first);
    return out;
  }
  Query(*b2_, box, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (InMask(*c, layerMask) && f->TestPoint(B(p))) out.push_back(c);
    return true;
  });
  std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->physicsId_ < b->physicsId_; });
  return out;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPoint(const Vec2& p, int layerMask, bool firstOnly) {
  if (!Finite(p)) {
    Log::Warning("point query at a non-finite point; nothing found");
    return {};
  }
  SyncTransforms();
  return PointQuery(p, layerMask, firstOnly);
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapBox(const Vec2& center, const Vec2& size, int layerMask) {
  if (!Finite(center) || !Finite(size)) {
    Log::Warning("box query with non-finite values; nothing found");
    return {};
  }
  SyncTransforms();
  const Vec2 h{std::clamp(std::fabs(size.x) * 0.5f, MIN_HALF_EXTENT, 2 * PhysicsLimits::MAX_COORDINATE),
               std::clamp(std::fabs(size.y) * 0.5f, MIN_HALF_EXTENT, 2 * PhysicsLimits::MAX_COORDINATE)};
  b2PolygonShape q;
  q.SetAsBox(h.x, h.y, B(center), 0.0f);
  q.m_radius = 0.0f;
  b2Transform id;
  id.SetIdentity();
  b2AABB box;
  box.lowerBound = B(center - h);
  box.upperBound = B(center + h);
  std::vector<Collider2D*> out;
  Query(*b2_, box, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (InMask(*c, layerMask) && b2TestOverlap(&q, 0, f->GetShape(), 0, id, f->GetBody()->GetTransform()))
      out.push_back(c);
    return true;
  });
  std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->physicsId_ < b->physicsId_; });
  return out;
}

float PhysicsWorld2D::UnlimitedReach(const Vec2& origin) {
  if (boundsDirty_ && boundsExact_ && !staticBoundsDirty_) {
    boundsDirty_ = false;  // only teleports changed it since, and SyncBody kept it exact
  } else if (boundsDirty_) {
    // The union of every fixture's box: the static colliders' part is kept until one of
    // them changes; a step only moves the bodies' fixtures.
    if (staticBoundsDirty_) {
      staticAny_ = false;
      for (auto& [id, c] : colliders_) {
        if (!c->fixture_ || c->attached_) continue;
        const b2AABB& a = c->fixture_->GetAABB(0);
        if (!staticAny_) staticBounds_ = a;
        else staticBounds_.Combine(a);
        staticAny_ = true;
      }
      staticBoundsDirty_ = false;
    }
    bool any = staticAny_;
    bounds_ = staticBounds_;
    for (auto& [id, rb] : bodies_) {
      if (!rb->body_) continue;
      for (const b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) {
        const b2AABB& a = f->GetAABB(0);
        if (!any) bounds_ = a;
        else bounds_.Combine(a);
        any = true;
      }
    }
    if (!any) bounds_.lowerBound = bounds_.upperBound = {0, 0};
    boundsDirty_ = false;
    boundsExact_ = any;
  }
  float reach = 0.0f;
  for (float x : {bounds_.lowerBound.x, bounds_.upperBound.x})
    for (float y : {bounds_.lowerBound.y, bounds_.upperBound.y}) reach = std::max(reach, glm::length(Vec2(x, y) - origin));
  return reach + 1.0f;
}

std::vector<RaycastHit2D> PhysicsWorld2D::Raycast(const Vec2& origin, const Vec2& direction, float distance,
                                                  int layerMask, bool firstOnly) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) {
    Log::Warning("ray cast with non-finite values; nothing found");
    return {};
  }
  SyncTransforms();
  const float len = glm::length(direction);
  const Vec2 d = len > 0.0f ? direction / len : Vec2(0, 0);
  const bool unlimited = std::isinf(distance) && distance > 0;
  if (distance < 0.0f) distance = 0.0f;

  // Nothing lies beyond the farthest position a collider can have.
  const float length = unlimited ? UnlimitedReach(origin) : std::min(distance, 4 * PhysicsLimits::MAX_COORDINATE);
  const b2Vec2 p1 = B(origin);
  const b2Vec2 p2 = B(origin + d * length);
  // Box2D skips a shape the ray starts in; the game reports it at distance 0.
  std::vector<RaycastHit2D> out;
  if (len == 0.0f || !((p2 - p1).LengthSquared() > 0.0f)) {  // a point query; Box2D would assert
    for (Collider2D* c : PointQuery(origin, layerMask, firstOnly)) out.push_back(RaycastHit2D{c, origin, -d, 0.0f, 0.0f});
    return out;
  }

  // One walk of the broad phase, as b2World::RayCast does it, finds both the shapes the ray
  // starts in and the ones it hits: a shape that holds the start lies in every box the walk
  // opens, however far a first-hit ray has been shortened.
  std::vector<Collider2D*> inside;
  std::vector<RaycastHit2D> hits;
  struct Walk {
    const b2BroadPhase* broadPhase;
    const PhysicsWorld2D* self;
    int layerMask;
    bool firstOnly;
    float length;
    std::vector<Collider2D*>* inside;
    std::vector<RaycastHit2D>* hits;
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      b2Fixture* f = proxy->fixture;
      // A shape outside the mask adds nothing and never shortens the ray: the mask first, as
      // probes mostly look for one or two layers among many shapes (the gunners' rays cross
      // every tile of their row looking for the player).
      Collider2D* c = ColliderOf(f);
      if (!self->InMask(*c, layerMask)) return input.maxFraction;
      // The proxy's box holds the shape at its current pose (and its swept one after a step),
      // so a start outside the box is outside the shape: most shapes along a long ray skip
      // the polygon test.
      const b2AABB& box = f->GetAABB(proxy->childIndex);
      const bool mayHold = input.p1.x >= box.lowerBound.x && input.p1.x <= box.upperBound.x &&
                           input.p1.y >= box.lowerBound.y && input.p1.y <= box.upperBound.y;
      if (mayHold && f->TestPoint(input.p1)) {
        inside->push_back(c);
        return input.maxFraction;
      }
      b2RayCastOutput o;
      if (!f->RayCast(&o, input, proxy->childIndex)) return input.maxFraction;
      const float fraction = o.fraction;
      const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
      hits->push_back(RaycastHit2D{c, V(point), V(o.normal), fraction * length, 0.0f});
      return firstOnly ? fraction : 1.0f;
    }
  };
  const b2BroadPhase& bp = b2_->GetContactManager().m_broadPhase;
  Walk walk{&bp, this, layerMask, firstOnly, length, &inside, &hits};
  b2RayCastInput input;
  input.p1 = p1;
  input.p2 = p2;
  input.maxFraction = 1.0f;
  bp.RayCast(&walk, input);
  std::sort(inside.begin(), inside.end(), [](Collider2D* a, Collider2D* b) { return a->physicsId_ < b->physicsId_; });
  for (Collider2D* c : inside) out.push_back(RaycastHit2D{c, origin, -d, 0.0f, 0.0f});
  if (firstOnly && !out.empty()) {
    out.resize(1);
    return out;
  }

  for (auto& h : hits) {
    if (length > REFINE_BEYOND) {
      // Recast against that one shape with a short segment for a precise point.
      const float reach = h.distance + 1.0f;
      b2RayCastInput in{p1, B(origin + d * reach), 1.0f};
      b2RayCastOutput o;
      if (h.collider->fixture_ && h.collider->fixture_->RayCast(&o, in, 0)) {
        h.distance = o.fraction * reach;
        h.point = origin + d * h.distance;
        h.normal = V(o.normal);
      }
    }
    h.fraction = unlimited || distance <= 0.0f ? 0.0f : h.distance / distance;
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->physicsId_ < b.collider->physicsId_;
  });
  if (firstOnly && hits.size() > 1) hits.resize(1);
  out.insert(out.end(), hits.begin(), hits.end());
  return out;
}

}  // namespace bh
