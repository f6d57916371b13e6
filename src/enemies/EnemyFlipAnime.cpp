/*
 * Compares the position with the one stored a frame earlier to choose flipX, and passes the
 * horizontal speed to the animator as EnemyVelocity. ratePos links one Update to the next, so it
 * is stored only after the comparison.
 */
#include "enemies/EnemyFlipAnime.h"

#include <cmath>

#include "enemies/EnemyMove.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

void EnemyFlipAnime::Start() {
  anim_.Reset(GetComponent<Animator>());
  body_.Reset(GetComponent<Rigidbody2D>());
  sprite_.Reset(GetComponent<SpriteRenderer>());
  // Same rule as EnemyMove, which may start after this component.
  moveVer = EnemyMove::IsVerticalRotation(transform().eulerAngles().z);
}

void EnemyFlipAnime::FeedVelocity() {
  Animator* a = anim_.get();
  Rigidbody2D* rb = body_.get();
  // The sign is dropped, so walking left at -3 feeds 3; facing is left to flipX.
  if (a && rb) a->SetFloat("EnemyVelocity", std::fabs(rb->velocity().x));
}

void EnemyFlipAnime::ResetRatePos() { ratePos = transform().position(); }

void EnemyFlipAnime::Update() {
  FeedVelocity();
  // Leaves ratePos as it was, so the first comparison after the stop spans the whole pause unless
  // ResetRatePos is called.
  if (stopAnime) return;
  const Vec3 now = transform().position();
  SpriteRenderer* sr = sprite_.get();
  if (sr && ratePos != Vec3(0, 0, 0)) {
    const float before = moveVer ? ratePos.y : ratePos.x;
    const float after = moveVer ? now.y : now.x;
    if (after > before) sr->flipX = false;
    else if (after < before) sr->flipX = true;
    // At 270 degrees the facing is reversed: rising from y 2 to 3 sets flipX false above when
    // moveVer is on, and true here.
    const float z = transform().eulerAngles().z;
    if (z == 90.0f) {
      if (now.y > ratePos.y) sr->flipX = false;
      else if (now.y < ratePos.y) sr->flipX = true;
    } else if (z == 270.0f) {
      if (now.y > ratePos.y) sr->flipX = true;
      else if (now.y < ratePos.y) sr->flipX = false;
    }
  }
  FeedVelocity();
  ratePos = now;
}

void EnemyFlipAnime::OnDisable() {
  if (Animator* a = anim_.get()) a->SetFloat("EnemyVelocity", 0.0f);
}

void EnemyFlipAnime::Reflect(TypeBuilder<EnemyFlipAnime>& b) {
  b.Field("ratePos", &EnemyFlipAnime::ratePos)
      .Field("moveVer", &EnemyFlipAnime::moveVer)
      .Field("stopAnime", &EnemyFlipAnime::stopAnime)
      .Operation("SetStopAnime", &EnemyFlipAnime::SetStopAnime)
      .Operation("ResetRatePos", &EnemyFlipAnime::ResetRatePos)
      .Operation("SetMoveVer", &EnemyFlipAnime::SetMoveVer);
}

}  // namespace bh
