#pragma once
// What the shooters fire: a trigger tagged "Enemy" that moves a fixed distance every frame
// along `moveVec`, is removed by anything it touches that is not an enemy, and removes
// itself after `lifeTime` seconds. It stands still while its shooter freezes it (`timeStop`;
// its lifetime runs on) and during the time stop (which holds its lifetime too, as the
// stage stands still).
#include "enemies/EnemyAttack.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class PlayerCondition;

class ShooterBullet : public Component {
 public:
  Ref<EnemyAttack> enemyAttack;
  Ref<SpriteRenderer> spriteRenderer;
  float lifeTime = 1.0f;  ///< seconds of game time outside the time stop
  Vec2 moveVec{-1, 0};
  float movSpeed = 0.2f;    ///< world units per frame along each unit of moveVec (not scaled by frame time)
  bool timeStop = false;    ///< frozen by its shooter
  MaterialRef nomal, stop;  ///< its look, and its look while the stage stands still

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void DumpExtra(nlohmann::json& out) const override;

  /// Sets the component of moveVec that this kind flies along (x, or y for the turret's).
  void SetMoveVec(float v);
  void SetTimeStop(bool s) { timeStop = s; }

  template <class T>
  static void ReflectBullet(TypeBuilder<T>& b) {
    b.Field("enemyAttack", &ShooterBullet::enemyAttack)
        .Field("spriteRenderer", &ShooterBullet::spriteRenderer)
        .Field("lifeTime", &ShooterBullet::lifeTime)
        .Field("moveVec", &ShooterBullet::moveVec)
        .Field("movSpeed", &ShooterBullet::movSpeed)
        .Field("timeStop", &ShooterBullet::timeStop)
        .Field("nomal", &ShooterBullet::nomal)
        .Field("stop", &ShooterBullet::stop);
  }

 protected:
  /// Flies along y (mirrored while y < 0) instead of x.
  bool vertical_ = false;
  /// Turns its sprite to its direction; the drone's shot keeps its sprite as it is.
  bool mirrors_ = true;

 private:
  [[nodiscard]] bool StageStopped() const;
  Ref<PlayerCondition> pc_;
  float age_ = 0.0f;  ///< seconds lived, outside the time stop
};

}  // namespace bh
