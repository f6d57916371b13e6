#pragma once
// The aura boss's eyes: a sight ray ahead (and, once in combat, one behind that turns it
// about), the chase that lasts maxTrackingTime seconds after the last sighting, and the
// combat flag that never goes back. The attack animations' end cue passes through here.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class EnemyMove;
class LouisAttack;
class PlayerCondition;
class Rigidbody2D;

class LouisTracking : public Component {
 public:
  static constexpr int PLAYER_LAYER_NUM = 8;
  static constexpr int PLAYER_INVINCIBLE_LAYER_NUM = 9;

  float maxTrackingTime = 3.0f;  ///< seconds a chase lasts after the last sighting
  int searchMask = 0;
  float m_trackingSpeed = 1.0f;     ///< world units per second
  float m_trackingDistance = 1.0f;  ///< the chase stops within this horizontal distance
  Ref<Animator> m_animator;
  int groundLayerNum = 7;
  Vec2 viewVec{0, 0};
  float viewLength = 30.0f;
  Ref<GameObject> player;  ///< the stage root's child 1 when unset
  bool trackingPlayer = false;
  float trackingTime = 0.0f;
  bool trackingStop = false;  ///< set by the aura and the guard
  bool m_isCombat = false;

  void Start() override;
  void Update() override;

  void FindPlayer();
  void Tracking();
  void TrackingStart();
  void TrackingEnd();
  void SetTrackingStop(bool s) { trackingStop = s; }
  /// Cue at the end of each attack animation.
  void StopAttackEvent();
  [[nodiscard]] bool combat() const noexcept { return m_isCombat; }

  static void Reflect(TypeBuilder<LouisTracking>& b);

 private:
  [[nodiscard]] bool TimeStop() const;
  void SetPatrol(bool on);

  Ref<Rigidbody2D> body_;
  Ref<EnemyMove> move_;
  Ref<LouisAttack> attack_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
