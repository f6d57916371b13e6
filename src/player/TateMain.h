#pragma once
// The player character: standing and jumping, aiming, launching, ending a flight,
// clinging, dodging off a wall, damage, death and the goal pose. Every state change is
// mirrored into the run state and the animation parameters.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class EnemyStatus;
class PlayerCollisionDetection_Tate;
class PlayerCondition;
class Rigidbody2D;
class RocketAction_Tate;
class SoundManager;

class TateMain : public Component {
 public:
  float Jump = 400.0f;  ///< upward jump force; base of knock-back forces
  float grav = -20.0f;  ///< world gravity y in normal play
  float rad = 0.0f;     ///< aim angle (radians); the flight goes the opposite way
  bool sticking = false;  ///< cling request for the current flight
  int arrow = 0;          ///< surface clung to: 1 ceiling, 2 left wall, 3 right wall

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnCollisionEnter2D(const Collision2D& c) override;

  void NomalJump();
  void EnforcementJump();
  void DodgeEnter();
  void RocketReady();
  void RocketStart();
  void RocketReadyCansel();
  void RocketExit();
  void Sticking();
  void Damage();
  void Death();
  void Goal();
  /// Each physics step while the foot sensor touches something.
  void Ground();
  /// The run state's hit effect at `position` (no rotation) and the hit sound.
  void HitEffectActive(GameObject* enemy, const Vec2& position);

  [[nodiscard]] PlayerCondition* condition() const;

  void DumpExtra(nlohmann::json& out) const override;
  static void Reflect(TypeBuilder<TateMain>& b);

 private:
  void SetBool(const char* name, bool v);
  void PlaySound(void (SoundManager::*op)());
  void SetAfterImage(bool on);
  void SetGravity(float y);
  void SetVelocityZero();
  void AddForce(const Vec2& f);
  void ReportHit(EnemyStatus& enemyStatus);

  bool isGoal_ = false;
  bool inv_ = false;
  float anisp_ = 1.0f;
  Ref<Rigidbody2D> rb_;
  Ref<Animator> anim_;
  Ref<RocketAction_Tate> rocket_;
  Ref<PlayerCollisionDetection_Tate> det_;
  Ref<PlayerCondition> pc_;
  Ref<GameObject> root_;
};

}  // namespace bh
