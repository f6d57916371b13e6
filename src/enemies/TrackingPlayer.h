/*
 * The tuning values and the running state of the chase are public and reflected, while the cached
 * component references stay private and are filled by Start.
 */
#pragma once
// Looks ahead along a ray; on seeing the player it chases it (optionally hopping) until
// the player has not been seen for maxTrackingTime seconds.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class EnemyMove;
class PlayerCondition;
class Rigidbody2D;
class SpriteRenderer;

class TrackingPlayer : public Component {
 public:
  float jumpPower = 35.0f;
  float maxTrackingTime = 3.0f;  ///< seconds
  bool jumpTracking = false;
  // A bit mask, unlike the two layer numbers below, which are indices: layers 8 and 9 together
  // make 256 + 512 = 768.
  int searchMask = 0;
  float viewLength = 10.0f;
  int groundLayerNum = 8;
  int playerLayerNum = 9;
  Vec2 viewVec{0, 0};
  // The chase target. Without it a sighting still sets trackingPlayer, but Tracking returns before
  // moving or counting.
  Ref<GameObject> player;
  bool trackingPlayer = false;
  float trackingSpeed = 10.0f;
  // Seconds since the last sighting, not counting frames in which the chase is held.
  float trackingTime = 0.0f;
  bool trackingStop = false;
  float jumpTime = 0.0f;
  // Seconds between hops, used when jumpTracking is set.
  float maxJumpTime = 2.0f;
  bool jumpStart = false;
  bool velocityDown = false;
  bool moveVer = false;

  void Start() override;
  void Update() override;

  void FindPlayer();
  void Tracking();
  void TrackingStart();
  void TrackingJump();
  void jumpAnimeEnd();
  void TrackingEnd();
  [[nodiscard]] bool GetTrackingPlayer() const noexcept { return trackingPlayer; }
  void SetPlayer(GameObject* p) { player.Reset(p); }
  void SetTrackingStop(bool s) { trackingStop = s; }
  void SetMoveVer(bool v) { moveVer = v; }

  static void Reflect(TypeBuilder<TrackingPlayer>& b);

 private:
  void SetAnimBool(const char* name, bool v);

  Ref<Animator> anim_;
  Ref<Rigidbody2D> body_;
  Ref<SpriteRenderer> sprite_;
  Ref<EnemyMove> move_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
