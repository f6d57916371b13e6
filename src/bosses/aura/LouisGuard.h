#pragma once
// The aura boss's guard: a hit waiting to be answered, met while the boss stands in "Idle"
// facing the player, raises a 3 s guard with probability m_damagedProb; while it lasts the
// boss holds still and does not attack.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class Animator;
class EnemyAttack;
class EnemyDestroy;
class EnemyMove;
class EnemyStatus;
class LouisTracking;
class PlayerCondition;

class LouisGuard : public Component {
 public:
  static constexpr float GUARD_END_TIME = 0.217f;  ///< seconds of the guard's closing clip
  static constexpr float TIME_STOP_WAIT = 0.1f;

  int playerMask = 0;
  float m_guardTime = 3.0f;  ///< seconds
  float m_damagedProb = 0.5f;
  Vec2 viewVec{0, 0};
  float viewLength = 10.0f;
  bool startGuard = false;
  bool m_damaged = false;  ///< a hit waits to be answered
  bool m_stopGuard = false;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// True when the player stands within viewLength straight ahead.
  [[nodiscard]] bool FindPlayer();
  [[nodiscard]] bool GetLouisStartGuard() const noexcept { return startGuard; }
  /// Cue of the boss's hit reaction: a hit to answer.
  void SetDamaged() { m_damaged = true; }
  /// Also clears "isGuard".
  void SetStopGuard(bool s);

  static void Reflect(TypeBuilder<LouisGuard>& b);

 private:
  [[nodiscard]] bool TimeStop() const;
  void Hold(bool on);
  Sequence Guard();

  Ref<Animator> anim_;
  Ref<EnemyMove> move_;
  Ref<EnemyAttack> attack_;
  Ref<EnemyDestroy> destroy_;
  Ref<EnemyStatus> status_;
  Ref<LouisTracking> tracking_;
  Ref<PlayerCondition> pc_;
  float lastHp_ = 0.0f;
};

}  // namespace bh
