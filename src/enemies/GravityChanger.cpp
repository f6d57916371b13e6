/*
 * Watches for the end of the wall an enemy hangs on, then switches the enemy to ground movement.
 * Start caches the body and box, Update casts a ray until onGravity is set, and StartGravity makes
 * the switch for this component and the EnemyMove, EnemyFlipAnime and TrackingPlayer beside it.
 */
#include "enemies/GravityChanger.h"

#include "enemies/EnemyFlipAnime.h"
#include "enemies/EnemyMove.h"
#include "enemies/TrackingPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh {

void GravityChanger::Start() {
  body_.Reset(GetComponent<Rigidbody2D>());
  box_.Reset(GetComponent<BoxCollider2D>());
  if (!GetComponent<EnemyMove>() || !GetComponent<EnemyFlipAnime>() || !GetComponent<TrackingPlayer>())
    Log::Error("GravityChanger on \"" + gameObject().Path() +
               "\": needs EnemyMove, EnemyFlipAnime and TrackingPlayer beside it");
  // An enemy placed upright has no wall to leave, so it takes the ground state at once. This needs
  // body_, filled above.
  if (!EnemyMove::IsVerticalRotation(transform().eulerAngles().z)) StartGravity();
}

void GravityChanger::Update() {
  if (onGravity) return;
  const Vec3 p = transform().position();
  const float z = transform().eulerAngles().z;
  const float height = box_ ? box_->size().y : 0.0f;
  // At 90 degrees the ray starts one box height to the right: x 2 with height 1.5 gives 3.5.
  if (z == 90.0f) {
    rayStartPos = {p.x + height, p.y};
    rayStartVec = {1, 0};
  } else if (z == 270.0f) {
    rayStartPos = {p.x - height, p.y};
    rayStartVec = {-1, 0};
  }
  RaycastHit2D hit = Physics2D::Raycast(rayStartPos, rayStartVec, rayDistance, groundMask);
  // The ray reaches rayDistance, but a wall more than 1 unit away counts as gone: a hit at 4
  // starts the drop.
  if (hit && hit.distance <= 1.0f) return;
  StartGravity();
}

void GravityChanger::StartGravity() {
  if (EnemyMove* m = GetComponent<EnemyMove>()) {
    m->SetMoveVer(false);
    // Otherwise the patrol's gravity restore would put the wall value back next frame.
    m->originGravity = originGravity;
  }
  if (EnemyFlipAnime* f = GetComponent<EnemyFlipAnime>()) f->SetMoveVer(false);
  if (TrackingPlayer* t = GetComponent<TrackingPlayer>()) t->SetMoveVer(false);
  transform().SetEulerAngles({0, 0, 0});
  onGravity = true;
  Rigidbody2D* rb = body_.get();
  if (!rb) return;
  // Gravity acts on dynamic bodies, so the type is set first. The hop then replaces the vertical
  // speed and keeps the horizontal one.
  rb->SetBodyType(RigidbodyType2D::Dynamic);
  rb->SetGravityScale(originGravity);
  rb->SetVelocity({rb->velocity().x, jumpVelo});
}

void GravityChanger::Reflect(TypeBuilder<GravityChanger>& b) {
  b.Field("groundMask", &GravityChanger::groundMask)
      .Field("rayStartPos", &GravityChanger::rayStartPos)
      .Field("rayStartVec", &GravityChanger::rayStartVec)
      .Field("rayDistance", &GravityChanger::rayDistance)
      .Field("onGravity", &GravityChanger::onGravity)
      .Field("jumpVelo", &GravityChanger::jumpVelo)
      .Operation("StartGravity", &GravityChanger::StartGravity)
      .Operation("SetOnGravity", &GravityChanger::SetOnGravity);
}

}  // namespace bh
