#pragma once
// The sight-ray gunners: each frame the gunner looks ahead along a ray and, when it hits,
// stands and runs one shot cycle (wind-up, shot, projectile straight ahead). The kinds
// differ in their cycle flag, cycle length, shot routine and where the ray starts.
#include "enemies/shooters/EnemyShooter.h"

namespace bh {

class GunShotBase : public EnemyShooter {
 public:
  int groundMask = 256;          ///< what the sight ray hits (it must include the player)
  float lateAttackTime = 0.25f;  ///< seconds of wind-up before the shot
  Ref<GameObject> shootPoint;    ///< the muzzle (child 0)
  bool shotStart = false;        ///< the shot animation is up
  float shotEndTime = 0.0f;      ///< seconds since the cycle began
  float maxShotEndTime = 0.65f;  ///< cycle length, seconds
  Vec2 shootVec{-1, 0};          ///< firing direction; x follows the facing
  float rayLength = 10.0f;

  void Start() override;
  void Update() override;

  template <class T>
  static void ReflectGunShot(TypeBuilder<T>& b) {
    ReflectShooter(b);
    b.Field("groundMask", &GunShotBase::groundMask)
        .Field("lateAttackTime", &GunShotBase::lateAttackTime)
        .Field("shootPoint", &GunShotBase::shootPoint)
        .Field("shotStart", &GunShotBase::shotStart)
        .Field("shotEndTime", &GunShotBase::shotEndTime)
        .Field("maxShotEndTime", &GunShotBase::maxShotEndTime)
        .Field("shootVec", &GunShotBase::shootVec)
        .Field("rayLength", &GunShotBase::rayLength);
  }

 protected:
  /// A cycle is under way (the kind's cycle flag).
  [[nodiscard]] virtual bool CycleUnderway() const { return shotStart; }
  /// The cycle flag is cleared: the cycle ran its length, or `attackStop` cut it.
  virtual void EndCycle(bool /*byAttackStop*/) {}
  [[nodiscard]] virtual float CycleLength() const { return maxShotEndTime; }
  /// Where the sight ray starts.
  [[nodiscard]] virtual Vec2 RayOrigin() const { return Pos2(); }
  virtual Sequence ShotRoutine() = 0;
  /// The projectile, from the muzzle straight ahead.
  void Shoot();
  /// The shared routine of the kinds whose cycle flag is `shotStart`: stand, raise the shot,
  /// wait the wind-up, and fire unless the gunner began dying, was stopped or its cycle ended.
  Sequence StandAndShoot(bool withSound);
};

}  // namespace bh
