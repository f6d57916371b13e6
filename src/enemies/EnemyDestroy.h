#pragma once
// Mirrors the hit points as a whole number, stages the death (stop flags, kinematic body,
// the "isDeath" trigger) and removes the enemy. During a time stop the death animation
// runs 0.1 s and is then held until the stop ends.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class Animator;
class BoxCollider2D;
class EnemyAttack;
class EnemyManager;
class EnemyMove;
class EnemyStatus;
class PlayerCondition;
class Rigidbody2D;
class ScoreManager;
class SoundManager;

class EnemyDestroy : public Component {
 public:
  int hitPoint = 10;
  bool startDestroy = false;
  float interval = 0.1f;  ///< seconds the death animation runs into a time stop
  bool stopDestroy = false;
  bool blockDestroy = false;
  Ref<SoundManager> soundManager;
  Ref<ScoreManager> scoreManager;
  Ref<EnemyManager> enemyManager;
  int objectNum = -1;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  /// Re-evaluates the death after the hit points changed; the argument is not used.
  void DamageEnemy(int attackPower);
  void InstructionDamageEnemy(int damage);
  void OnDestroyStaging();
  /// Removes the enemy (0.5 s later when it squawks). Named "OnDestroy" for content and
  /// callers by name; the C++ name keeps clear of the engine's destruction hook.
  void OnDestroyEnemy();
  void RecoveryHP(int recoveryPoint);

  [[nodiscard]] int ReturnHitPoint() const noexcept { return hitPoint; }
  [[nodiscard]] bool ReturnStartDestroy() const noexcept { return startDestroy; }
  [[nodiscard]] bool isStartDestroy() const noexcept { return startDestroy; }
  void SetStopDestroy(bool s) { stopDestroy = s; }
  [[nodiscard]] bool GetStopDestroy() const noexcept { return stopDestroy; }
  void SetBlockDestroy(bool s) { blockDestroy = s; }
  [[nodiscard]] bool GetBlockDestroy() const noexcept { return blockDestroy; }
  void SetSoundManager(SoundManager* c);
  void SetScoreManager(ScoreManager* c);
  void SetEnemyManager(EnemyManager* c);
  void SetObjectNum(int n) { objectNum = n; }
  [[nodiscard]] bool deathCheckRunning() const noexcept { return deathCheck_; }

  static void Reflect(TypeBuilder<EnemyDestroy>& b);

 private:
  void AuraBossSwitchOff();
  Sequence DeathCheck();
  /// The time stop holds the death clip, except once the stage is cleared.
  [[nodiscard]] bool HoldsDeathClip() const;

  Ref<Animator> anim_;
  Ref<BoxCollider2D> box_;
  Ref<Rigidbody2D> body_;
  Ref<EnemyAttack> attack_;
  Ref<EnemyMove> move_;
  Ref<EnemyStatus> status_;
  Ref<PlayerCondition> pc_;
  bool deathCheck_ = false;
};

}  // namespace bh
