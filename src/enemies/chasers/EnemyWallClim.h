#pragma once
// A chaser that climbs the wall it runs into: while it chases on the ground it keeps the
// ground ahead in view, and touching that very wall turns it onto it (GravityChanger drops
// it off again where the wall ends).
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class BoxCollider2D;
class EnemyFlipAnime;
class EnemyMove;
class GravityChanger;
class PlayerCondition;
class Rigidbody2D;
class SpriteRenderer;
class TrackingPlayer;

class EnemyWallClim : public Component {
 public:
  int groundMask = 0;
  float rayLength = 10.0f;
  Ref<BoxCollider2D> hitGround;  ///< the shape the forward ray last saw

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& c) override;
  void CheckForwardGround();
  void ClimStart();

  static void Reflect(TypeBuilder<EnemyWallClim>& b);

 private:
  Vec2 hitPoint_{0, 0};
  Ref<SpriteRenderer> sprite_;
  Ref<BoxCollider2D> box_;
  Ref<Rigidbody2D> body_;
  Ref<EnemyMove> move_;
  Ref<EnemyFlipAnime> flip_;
  Ref<TrackingPlayer> tracking_;
  Ref<GravityChanger> gravity_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
