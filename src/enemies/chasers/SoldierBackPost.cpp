/*
 * Sends an enemy back to its starting position after a chase. BackCheck waits for a chase to begin
 * and then to end, and BackPost steers by velocity until the enemy arrives or its time runs out.
 * For the length of the walk EnemyMove's instruction flag is set, and BackPostEnd clears it
 * together with the chase memory.
 */
#include "enemies/chasers/SoldierBackPost.h"

#include <cmath>

#include "enemies/EnemyMove.h"
#include "enemies/SightRay.h"
#include "enemies/TrackingPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerCondition.h"

namespace bh {

void SoldierBackPost::Start() {
  body_.Reset(GetComponent<Rigidbody2D>());
  move_.Reset(GetComponent<EnemyMove>());
  tracking_.Reset(GetComponent<TrackingPlayer>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
  postPos = transform().position();
}

void SoldierBackPost::Update() {
  if (sight::TimeStop(pc_.get())) return;
  BackCheck();
  if (isBackPost) BackPost();
}

void SoldierBackPost::BackCheck() {
  const TrackingPlayer* t = tracking_.get();
  if (!t || isBackPost) return;
  if (t->trackingPlayer) {
    // Remembered so that losing the player starts the walk, while an enemy that has not chased yet
    // stays where it is.
    trackingStart = true;
    return;
  }
  if (!trackingStart) return;
  isBackPost = true;
  if (EnemyMove* m = move_.get()) m->instruction = true;
  trackingTime = 0.0f;
}

void SoldierBackPost::BackPost() {
  EnemyMove* m = move_.get();
  Rigidbody2D* rb = body_.get();
  // A movement stop also leaves the clock alone, so standing still does not use up the walking
  // time.
  if (!rb || (m && (m->moveStop || m->horStop))) return;
  const float x = transform().position().x;
  rb->SetVelocity({trackingSpeed * (postPos.x >= x ? 1.0f : -1.0f), rb->velocity().y});
  trackingTime += world().time().deltaTime;
  // The tolerance is the distance covered in one physics step, so the body cannot keep stepping
  // over the post and turning round.
  if (trackingTime >= maxTrackingTime || std::fabs(postPos.x - x) <= trackingSpeed * TimeState::FIXED_DELTA) BackPostEnd();
}

void SoldierBackPost::BackPostEnd() {
  isBackPost = false;
  trackingStart = false;
  if (EnemyMove* m = move_.get()) m->instruction = false;
  trackingTime = 0.0f;
}

void SoldierBackPost::Reflect(TypeBuilder<SoldierBackPost>& b) {
  b.Field("postPos", &SoldierBackPost::postPos)
      .Field("trackingSpeed", &SoldierBackPost::trackingSpeed)
      .Field("trackingTime", &SoldierBackPost::trackingTime)
      .Field("maxTrackingTime", &SoldierBackPost::maxTrackingTime)
      .Field("isBackPost", &SoldierBackPost::isBackPost)
      .Field("trackingStart", &SoldierBackPost::trackingStart)
      .Operation("BackCheck", &SoldierBackPost::BackCheck)
      .Operation("BackPost", &SoldierBackPost::BackPost)
      .Operation("BackPostEnd", &SoldierBackPost::BackPostEnd);
}

}  // namespace bh
