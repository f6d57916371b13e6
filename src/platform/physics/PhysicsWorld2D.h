#pragma once
// The physics subsystem of a world: the Box2D world, the layer plan, the bodies and
// colliders of live objects, and the contact tracker that turns each step's touching
// pairs into the game's enter/stay/exit callbacks.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Subsystem.h"
#include "platform/physics/LayerPlan.h"
#include "platform/physics/Physics2D.h"

namespace bh {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld2D : public Subsystem {
 public:
  static constexpr Vec2 DEFAULT_GRAVITY{0.0f, -9.81f};
  static constexpr int VELOCITY_ITERATIONS = 8;
  static constexpr int POSITION_ITERATIONS = 3;

  /// Reads content/layers.json of the world's content root (built-in plan when absent or broken).
  explicit PhysicsWorld2D(World& world);
  ~PhysicsWorld2D() override;

  /// The physics world of the current world; nullptr (and an error) when it has none.
  [[nodiscard]] static PhysicsWorld2D* Of(World* world);

  void OnFixedStep(World& world) override;
  /// One physics step of `dt` seconds: sync transforms, Box2D step, write-back, callbacks.
  void Simulate(float dt);
  /// Pushes transform changes (teleports, moved static colliders, new shapes, layers) into
  /// Box2D; unless forced, returns at once when no transform anywhere changed since the last sync.
  void SyncTransforms(bool force = false);
  /// A collider's shape or trigger flag changed.
  void MarkDirty() noexcept { dirty_ = true; }

  [[nodiscard]] Vec2 gravity() const;
  void SetGravity(const Vec2& g);
  [[nodiscard]] const LayerPlan& layers() const noexcept { return layers_; }
  void SetLayerCollision(int a, int b, bool collide);

  // Queries (sync first). Results are nearest first, ties by creation order of the colliders.
  [[nodiscard]] std::vector<RaycastHit2D> Raycast(const Vec2& origin, const Vec2& direction, float distance,
                                                  int layerMask, bool firstOnly);
  [[nodiscard]] std::vector<Collider2D*> OverlapPoint(const Vec2& p, int layerMask, bool firstOnly);
  [[nodiscard]] std::vector<Collider2D*> OverlapBox(const Vec2& center, const Vec2& size, int layerMask);

  // Membership, called by the components' OnEnable/OnDisable (never inside a Box2D step).
  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  /// Delivers at once the exits still owed for a collider that is about to be deleted.
  void FlushExits(Collider2D& c);
  /// Ends every contact of the body's colliders (exits after the next step).
  void EndContactsOf(Rigidbody2D& rb);
  void ApplyMass(Rigidbody2D& rb);

  [[nodiscard]] b2World& box2d() noexcept { return *b2_; }
  [[nodiscard]] std::size_t colliderCount() const noexcept { return colliders_.size(); }

 private:
  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct PairKey {
    std::uint64_t a, b;  // collider ids, a < b
    bool operator<(const PairKey& o) const noexcept { return a != o.a ? a < o.a : b < o.b; }
  };
  struct Pair {
    bool trigger = false;
    Ref<Collider2D> ca, cb;                 // ca has id a
    std::vector<ContactPoint2D> contactsA;  // this step's contact points, seen from ca
  };
  struct Event {
    EventKind kind;
    Ref<Collider2D> ca, cb;
    std::vector<ContactPoint2D> contactsA;  // seen from ca
    Vec2 velA{0, 0}, velB{0, 0};
  };
  class Filter;
  class Contacts;

  void SyncBody(Rigidbody2D& rb);
  void SyncCollider(Collider2D& c);
  void SyncMoved();
  void CollectMoved(const GameObject& g, std::vector<Rigidbody2D*>& bodies, std::vector<Collider2D*>& colliders);
  void DetachFixture(Collider2D& c);
  /// Puts a static collider's new box into the kept unions (its old one held none of their edges).
  void KeepStatic(const Collider2D& c);
  void CollectPairs(std::map<PairKey, Pair>& out);
  void EndPairsOf(Collider2D& c);
  /// Adds `delta` to the pair count of both colliders of every current pair.
  void CountPairs(int delta);
  void Dispatch(std::vector<Event>& events);
  void Deliver(const Event& e, bool sideA);
  void ApplyConstraintsBefore();
  void WriteBack();
  [[nodiscard]] float UnlimitedReach(const Vec2& origin);
  [[nodiscard]] bool InMask(const Collider2D& c, int mask) const;
  [[nodiscard]] std::vector<Collider2D*> PointQuery(const Vec2& p, int layerMask, bool firstOnly);

  World& world_;
  LayerPlan layers_;
  std::unique_ptr<Filter> filter_;
  std::unique_ptr<Contacts> contacts_;  // outlives b2_, which reports to it
  std::unique_ptr<b2World> b2_;
  std::uint64_t nextId_ = 0;
  std::map<std::uint64_t, Rigidbody2D*> bodies_;
  std::map<std::uint64_t, Collider2D*> colliders_;
  std::map<PairKey, Pair> pairs_;
  std::unordered_map<const Collider2D*, int> pairCount_;  // pairs of pairs_ each collider is in
  std::vector<Event> pendingExits_;
  bool attachDirty_ = true;
  bool dirty_ = true;
  bool boundsDirty_ = true;
  // Transform change stamps come from one global counter: touching this private transform
  // reads it, and an unchanged counter means no transform moved since the last sync.
  GameObject stampProbe_{"physics-stamp-probe"};
  std::uint64_t lastProbe_ = 0;
  std::vector<Ref<GameObject>> moved_;  // reused buffer for the world's moved list
  b2AABB bounds_{};
  bool boundsExact_ = false;  // bounds_ is the union of every fixture's box as they are now
  int sensors_ = 0;           // trigger fixtures in the Box2D world
  bool staticBoundsDirty_ = true;
  bool staticAny_ = false;
  b2AABB staticBounds_{};
};

}  // namespace bh
