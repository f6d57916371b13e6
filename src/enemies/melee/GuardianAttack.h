#pragma once
// The guardian hides its body (the root's own box) until it sees the player; then it is
// solid, hittable and hurting until its attack animation signals the end. The animation's
// cues aim the laser (the root's child 1) through GuardianAnimeFlag.
#include "enemies/melee/WindUpStrike.h"

namespace bh {

class AudioSource;

class GuardianAttack : public WindUpStrike {
 public:
  int searchMask = 0;
  Ref<AudioSource> m_attackAudioSource;
  Ref<BoxCollider2D> selfCollider;
  Ref<BoxCollider2D> flagCollider;
  bool laserStart = false;
  Vec2 viewVec{-1, 0};
  float viewLength = 10.0f;  ///< length of the laser
  float vec_X = 1.0f;        ///< the facing at set-up

  void Start() override;
  void Update() override;
  void SetAttackStart(bool s) { attackStart = s; }
  /// Non-zero: the laser on along (vec_X, y); 0: off.
  void SetViewVec_Y(float y);

  static void Reflect(TypeBuilder<GuardianAttack>& b);

 protected:
  void BeginAttack(Collider2D& player) override;

 private:
  void SetBody(bool on);
  void SetLaser(bool on);
};

}  // namespace bh
