#pragma once
// What the ranged attackers share: the enemy's own components found at Start, its stop and
// death read from them, and the waits of their routines.
//
// The stage stands still for these kinds as for every enemy: during the time stop they
// start nothing and advance no clock, and the waits of a routine already under way count
// only the time outside the stop.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class Animator;
class EnemyAttack;
class EnemyDestroy;
class EnemyMove;
class PlayerCondition;
class SpriteRenderer;

class EnemyAttackKind : public Component {
 public:
  Ref<EnemyMove> enemyMove;
  Ref<EnemyAttack> enemyAttack;
  Ref<EnemyDestroy> enemyDestroy;
  Ref<SpriteRenderer> spriteRenderer;
  Ref<Animator> animator;

  void Start() override;

  template <class T>
  static void ReflectKind(TypeBuilder<T>& b) {
    b.Field("enemyMove", &EnemyAttackKind::enemyMove)
        .Field("enemyAttack", &EnemyAttackKind::enemyAttack)
        .Field("enemyDestroy", &EnemyAttackKind::enemyDestroy)
        .Field("spriteRenderer", &EnemyAttackKind::spriteRenderer)
        .Field("animator", &EnemyAttackKind::animator);
  }

 protected:
  /// Waits `seconds` of game time spent outside the time stop.
  Sequence WaitRunning(float seconds);
  void SetAnimBool(const char* name, bool v);
  void SetMoveStop(bool s);
  void SetHorStop(bool s);

  /// The death staging has begun.
  [[nodiscard]] bool Dying() const;
  [[nodiscard]] bool AttackStopped() const;
  [[nodiscard]] bool TimeStop() const;
  [[nodiscard]] Vec2 Pos2() const;
  /// "TypeName on "path": ", the head of this component's log lines.
  [[nodiscard]] std::string Who() const;
  /// The enemy whose components the kind reads: its own object, unless the kind sits on a
  /// child of the enemy (an attack area).
  [[nodiscard]] virtual GameObject* EnemyRoot() const { return &gameObject(); }

 private:
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
