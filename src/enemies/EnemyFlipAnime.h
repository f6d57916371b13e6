#pragma once
// Turns the sprite to face the direction the enemy moves and feeds its speed to the animation.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class Rigidbody2D;
class SpriteRenderer;

class EnemyFlipAnime : public Component {
 public:
  Vec3 ratePos{0, 0, 0};  ///< position of the previous frame; (0,0,0) until the first frame
  bool moveVer = false;
  bool stopAnime = false;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void SetStopAnime(bool s) { stopAnime = s; }
  void ResetRatePos();
  void SetMoveVer(bool v) { moveVer = v; }

  static void Reflect(TypeBuilder<EnemyFlipAnime>& b);

 private:
  void FeedVelocity();

  Ref<Animator> anim_;
  Ref<Rigidbody2D> body_;
  Ref<SpriteRenderer> sprite_;
};

}  // namespace bh
