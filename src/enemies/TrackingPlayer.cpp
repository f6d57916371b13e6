/*
 * Runs a chase in two steps per frame: FindPlayer casts the view ray and starts or renews the
 * chase, then Tracking steers the body and counts towards the end. The flag trackingPlayer links
 * the two, while EnemyMove's instruction flag is raised and lowered together with it. Start has to
 * run first, because the component references used here are cached there.
 */
#include "enemies/TrackingPlayer.h"

#include "enemies/EnemyMove.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"

namespace bh {

void TrackingPlayer::Start() {
  anim_.Reset(GetComponent<Animator>());
  body_.Reset(GetComponent<Rigidbody2D>());
  sprite_.Reset(GetComponent<SpriteRenderer>());
  move_.Reset(GetComponent<EnemyMove>());
  if (!move_) Log::Error("TrackingPlayer on \"" + gameObject().Path() + "\": no EnemyMove beside it");
  // EnemyMove may start after this component; its rule is the rotation.
  moveVer = EnemyMove::IsVerticalRotation(transform().eulerAngles().z);
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
}

void TrackingPlayer::SetAnimBool(const char* name, bool v) {
  if (Animator* a = anim_.get()) a->SetBool(name, v);
}

void TrackingPlayer::Update() {
  // The time stop holds the chase and its timers like every other enemy clock.
  if (trackingStop || (pc_ && pc_->IsTimeStop())) return;
  // Looking comes before moving, so a player sighted in this frame is chased in this frame and
  // with a fresh timer.
  FindPlayer();
  Tracking();
}

void TrackingPlayer::FindPlayer() {
  // The mirrored sprite reverses the view on either axis: flipped on a wall gives (0, -1), flipped
  // on the ground (-1, 0).
  const float sign = (sprite_ && sprite_->flipX) ? -1.0f : 1.0f;
  viewVec = moveVer ? Vec2{0, sign} : Vec2{sign, 0};
  const Vec3 p = transform().position();
  // A single hit is examined, so whatever searchMask lets the ray meet first hides what lies
  // behind it.
  RaycastHit2D hit = Physics2D::Raycast({p.x, p.y}, viewVec, viewLength, searchMask);
  if (!hit) return;
  const int layer = hit.collider->gameObject().layer();
  if (layer != groundLayerNum && layer == playerLayerNum) TrackingStart();
}

// Runs again on each frame that sees the player, not just the first. Resetting trackingTime here
// is what makes the limit count from the last sighting instead of from the start of the chase.
void TrackingPlayer::TrackingStart() {
  trackingPlayer = true;
  SetAnimBool("TrackingPlayer", true);
  if (EnemyMove* m = move_.get()) m->instruction = true;
  trackingTime = 0.0f;
}

void TrackingPlayer::Tracking() {
  GameObject* target = player.get();
  Rigidbody2D* rb = body_.get();
  EnemyMove* m = move_.get();
  if (!trackingPlayer || !target || !rb || !m) return;
  // While the enemy is held the chase timer stands still too, so the chase resumes with its
  // remaining time. A hop in progress loses its animation flag here.
  if (m->moveStop || m->horStop) {
    if (jumpTracking) jumpAnimeEnd();
    return;
  }
  const Vec3 me = transform().position();
  const Vec3 them = target->transform().position();
  Vec2 v = rb->velocity();
  // One axis is steered at constant speed and the other keeps its value, so gravity still works on
  // a ground chase. With speed 10, a target at x 3 and the enemy at x 7, v.x becomes -10.
  if (moveVer) v.y = trackingSpeed * (them.y >= me.y ? 1.0f : -1.0f);
  else v.x = trackingSpeed * (them.x >= me.x ? 1.0f : -1.0f);
  rb->SetVelocity(v);
  // Must follow SetVelocity: the hop reads the body's velocity back and keeps its x.
  if (jumpTracking) TrackingJump();
  trackingTime += world().time().deltaTime;
  if (trackingTime >= maxTrackingTime) TrackingEnd();
}

void TrackingPlayer::TrackingJump() {
  Rigidbody2D* rb = body_.get();
  if (!rb) return;
  const float vy = rb->velocity().y;
  if (jumpStart && vy <= 0.0f) velocityDown = true;
  // A vertical speed of exactly 0 is taken as the landing.
  if (jumpStart && velocityDown && vy == 0.0f) jumpAnimeEnd();
  jumpTime += world().time().deltaTime;
  // The interval runs from one take-off to the next, air time included.
  if (jumpTime >= maxJumpTime) {
    rb->SetVelocity({rb->velocity().x, jumpPower});
    jumpStart = true;
    SetAnimBool("isJump", true);
    jumpTime = 0.0f;
  }
}

void TrackingPlayer::jumpAnimeEnd() {
  jumpStart = false;
  velocityDown = false;
  SetAnimBool("isJump", false);
}

// Undoes TrackingStart and clears the hop state. jumpTime is kept, so the next chase continues the
// countdown to its hop.
void TrackingPlayer::TrackingEnd() {
  trackingTime = 0.0f;
  trackingPlayer = false;
  SetAnimBool("TrackingPlayer", false);
  if (EnemyMove* m = move_.get()) m->instruction = false;
  jumpStart = false;
  velocityDown = false;
  SetAnimBool("isJump", false);
}

void TrackingPlayer::Reflect(TypeBuilder<TrackingPlayer>& b) {
  b.Field("jumpPower", &TrackingPlayer::jumpPower)
      .Field("maxTrackingTime", &TrackingPlayer::maxTrackingTime)
      .Field("jumpTracking", &TrackingPlayer::jumpTracking)
      .Field("searchMask", &TrackingPlayer::searchMask)
      .Field("viewLength", &TrackingPlayer::viewLength)
      .Field("groundLayerNum", &TrackingPlayer::groundLayerNum)
      .Field("playerLayerNum", &TrackingPlayer::playerLayerNum)
      .Field("viewVec", &TrackingPlayer::viewVec)
      .Field("player", &TrackingPlayer::player)
      .Field("trackingPlayer", &TrackingPlayer::trackingPlayer)
      .Field("trackingSpeed", &TrackingPlayer::trackingSpeed)
      .Field("trackingTime", &TrackingPlayer::trackingTime)
      .Field("trackingStop", &TrackingPlayer::trackingStop)
      .Field("jumpTime", &TrackingPlayer::jumpTime)
      .Field("maxJumpTime", &TrackingPlayer::maxJumpTime)
      .Field("jumpStart", &TrackingPlayer::jumpStart)
      .Field("velocityDown", &TrackingPlayer::velocityDown)
      .Field("moveVer", &TrackingPlayer::moveVer)
      .Operation("FindPlayer", &TrackingPlayer::FindPlayer)
      .Operation("TrackingStart", &TrackingPlayer::TrackingStart)
      .Operation("jumpAnimeEnd", &TrackingPlayer::jumpAnimeEnd)
      .Operation("TrackingEnd", &TrackingPlayer::TrackingEnd)
      .Operation("SetTrackingStop", &TrackingPlayer::SetTrackingStop)
      .Operation("SetMoveVer", &TrackingPlayer::SetMoveVer);
}

}  // namespace bh
