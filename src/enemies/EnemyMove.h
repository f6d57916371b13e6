#pragma once
// The patrol of an enemy (walk a leg, stand, turn) and the freezing of its body during a
// time stop. Set-up, the per-frame step and MoveIteration can be overridden by kinds.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class PlayerCondition;
class Rigidbody2D;
class SpriteRenderer;

class EnemyMove : public Component {
 public:
  float moveDelta = 4.0f;  ///< half a leg, world units of counted distance
  float moveSpeed = 10.0f;
  float maxStopTime = 1.5f;  ///< seconds
  bool moveVer = false;
  bool moveStop = false;
  float moveVec = 1.0f;
  float stopTime = 0.0f;
  bool instruction = false;
  float moveDistance = 0.0f;
  bool horStop = false;
  float originGravity = 1.0f;
  Vec3 originPos{0, 0, 0};

  void Start() override;
  void Update() override;
  /// One frame of patrol.
  virtual void MoveIteration();
  /// Advances the counted distance; true when the leg is done.
  virtual bool CheckIterationEnd();

  void ChangeMoveStop(bool s) { moveStop = s; }
  [[nodiscard]] bool GetMoveStop() const noexcept { return moveStop; }
  void ChangeHorStop(bool s) { horStop = s; }
  [[nodiscard]] bool GetHorStop() const noexcept { return horStop; }
  void SetInstruction(bool s) { instruction = s; }
  [[nodiscard]] bool ReturnMoveVer() const noexcept { return moveVer; }
  void SetMoveVer(bool v) { moveVer = v; }
  [[nodiscard]] float ReturnMoveSpeed() const noexcept { return moveSpeed; }
  void SetMoveSpeed(float s) { moveSpeed = s; }
  [[nodiscard]] Vec3 GetOriginPos() const noexcept { return originPos; }

  /// Exactly 90 or 270 degrees about z: a wall crawler.
  [[nodiscard]] static bool IsVerticalRotation(float zDegrees) noexcept;

  /// Lists the patrol's fields on any builder (defined in EnemyMoveFields.h).
  template <class B>
  static void ReflectBase(B& b);
  static void Reflect(TypeBuilder<EnemyMove>& b);

 protected:
  /// Gravity scale 0 (a time stop just ended) gives 1; anything else gives originGravity.
  void GravityRestore();
  [[nodiscard]] bool TimeStop() const;

  Ref<Rigidbody2D> body_;
  Ref<SpriteRenderer> sprite_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
