// A placement beside the wall by the box's width, height and twice its offset from the hit
// point leaves our boxes (centred on the enemy) a body's width off the wall, so the turned box
// is laid against the wall instead: its height (now across) and its offset (turned with it)
// decide where the centre goes.
#include "enemies/chasers/EnemyWallClim.h"

#include "enemies/EnemyFlipAnime.h"
#include "enemies/EnemyMove.h"
#include "enemies/GravityChanger.h"
#include "enemies/SightRay.h"
#include "enemies/TrackingPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCondition.h"

namespace bh {

void EnemyWallClim::Start() {
  sprite_.Reset(GetComponent<SpriteRenderer>());
  box_.Reset(GetComponent<BoxCollider2D>());
  body_.Reset(GetComponent<Rigidbody2D>());
  move_.Reset(GetComponent<EnemyMove>());
  flip_.Reset(GetComponent<EnemyFlipAnime>());
  tracking_.Reset(GetComponent<TrackingPlayer>());
  gravity_.Reset(GetComponent<GravityChanger>());
  pc_.Reset(PlayerCondition::OfPiece(gameObject()));
}

void EnemyWallClim::Update() {
  if (sight::TimeStop(pc_.get())) return;
  const TrackingPlayer* t = tracking_.get();
  if (t && t->trackingPlayer && transform().eulerAngles().z == 0.0f) CheckForwardGround();
}

void EnemyWallClim::CheckForwardGround() {
  const Vec3 p = transform().position();
  const RaycastHit2D hit = Physics2D::Raycast({p.x, p.y}, {sight::Facing(gameObject()), 0}, rayLength, groundMask);
  hitGround.Reset(hit ? dynamic_cast<BoxCollider2D*>(hit.collider) : nullptr);
  if (hit) hitPoint_ = hit.point;
}

void EnemyWallClim::OnCollisionEnter2D(const Collision2D& c) {
  const BoxCollider2D* seen = hitGround.get();
  const GameObject* touched = c.gameObject();
  if (seen && touched && touched->name() == seen->gameObject().name()) ClimStart();
}

void EnemyWallClim::ClimStart() {
  if (Rigidbody2D* rb = body_.get()) {
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetVelocity({0, 0});
  }
  if (EnemyMove* m = move_.get()) m->SetMoveVer(true);
  if (EnemyFlipAnime* f = flip_.get()) f->SetMoveVer(true);
  if (TrackingPlayer* t = tracking_.get()) t->SetMoveVer(true);
  if (GravityChanger* g = gravity_.get()) g->onGravity = false;
  const bool right = sight::Facing(gameObject()) > 0;
  transform().SetEulerAngles({0, 0, right ? 90.0f : 270.0f});
  const Vec2 size = box_ ? box_->size() : Vec2{0, 0};
  const float offsetY = box_ ? box_->offset().y : 0.0f;
  // Turned 90 the box's height lies along x and its offset points away from the wall.
  const float half = size.y * 0.5f;
  Vec3 p = transform().position();
  p.x = right ? hitPoint_.x - half + offsetY : hitPoint_.x + half - offsetY;
  transform().SetPosition(p);
}

void EnemyWallClim::Reflect(TypeBuilder<EnemyWallClim>& b) {
  b.Field("groundMask", &EnemyWallClim::groundMask)
      .Field("rayLength", &EnemyWallClim::rayLength)
      .Field("hitGround", &EnemyWallClim::hitGround)
      .Operation("CheckForwardGround", &EnemyWallClim::CheckForwardGround)
      .Operation("ClimStart", &EnemyWallClim::ClimStart);
}

}  // namespace bh
