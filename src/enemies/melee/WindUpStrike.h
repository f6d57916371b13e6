#pragma once
// The wind-up-and-strike family. The component sits on the enemy's detection area (child 0
// of the enemy root); a player entering or staying in the area starts an attack: the enemy
// stands, faces the player and raises its flag; after the wind-up the hit shape (the root's
// child 1) switches on, at the attack's length everything is put back. The members differ
// in the hooks below.
#include "enemies/shooters/EnemyAttackKind.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider2D.h"

namespace bh {

class WindUpStrike : public EnemyAttackKind {
 public:
  float lateAttackTime = 0.25f;  ///< seconds from the start of an attack to the strike
  Ref<BoxCollider2D> attackCollider;
  bool attackStart = false;
  float attackTime = 0.0f;  ///< seconds since the attack started (held during a time stop)
  int attackDirection = 1;  ///< +1 when the player is to the right

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerStay2D(Collider2D& other) override;

  template <class B>
  static void ReflectStrike(B& b) {
    b.Field("lateAttackTime", &WindUpStrike::lateAttackTime)
        .Field("attackCollider", &WindUpStrike::attackCollider)
        .Field("attackStart", &WindUpStrike::attackStart)
        .Field("attackTime", &WindUpStrike::attackTime)
        .Field("attackDirection", &WindUpStrike::attackDirection);
  }

 protected:
  /// Seconds from the start of an attack to its end.
  [[nodiscard]] virtual float MaxAttackTime() const { return 0.5f; }
  [[nodiscard]] virtual const char* AttackFlag() const { return "StartAttack"; }
  /// Whether the player entering (or staying in) the area may start an attack now.
  [[nodiscard]] virtual bool MayStart(bool /*entering*/) const { return !attackStart; }
  /// Whether the hit shape may switch on at the end of the wind-up.
  [[nodiscard]] virtual bool MayStrike() const { return true; }
  /// The movement flag the enemy stands by while attacking.
  virtual void Hold(bool on);
  /// +1 or -1: the side of `point` (the player's point closest to the detector).
  [[nodiscard]] virtual int DirectionTo(const Vec2& point) const;
  virtual void BeginAttack(Collider2D& player);
  virtual void Strike();
  /// The attack ran its length.
  virtual void EndAttack();
  /// No attack under way, or the attack switch is off.
  virtual void Idle();
  virtual void OnPlayerExit(Collider2D& /*player*/) {}
  /// One running frame of an attack, before the strike and end checks.
  virtual void Tick(float /*dt*/) {}
  void OnTriggerExit2D(Collider2D& other) override;

  /// The enemy root above the detection area.
  [[nodiscard]] GameObject* EnemyRoot() const override { return gameObject().parent(); }
  /// The sprite faces `direction` (mirrored unless +1).
  void Face(int direction);
  void SetShapeOn(bool on);
  /// Moves the hit shape's offset to the attack's side.
  void ShapeToSide(int direction);
  /// The point of the player's shape closest to the detector.
  [[nodiscard]] Vec2 ClosestPoint(const Collider2D& player) const;
  [[nodiscard]] Vec2 DetectorPos() const;

  bool struck_ = false;  ///< the hit shape is on in this attack

 private:
  void OnPlayer(Collider2D& other, bool entering);
};

}  // namespace bh
