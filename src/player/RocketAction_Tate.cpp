/*
 * Moves the character in a straight line during a flight and decides what ends it. TimeStart fixes
 * the direction from the aim angle, then Update moves the body, probes the four sides and bounces
 * or clings. Low energy, a cancel, a cling or death clears active_, which stops the movement.
 * Collision callbacks add what the probes leave out.
 */
#include "player/RocketAction_Tate.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerCollisionDetection_Tate.h"
#include "player/PlayerCondition.h"
#include "player/TateMain.h"

namespace bh {

namespace {
constexpr int BOUNCE_COOLDOWN_FRAMES = 2;
}

void RocketAction_Tate::Awake() {
  tate_.Reset(GetComponent<TateMain>());
  det_.Reset(GetComponent<PlayerCollisionDetection_Tate>());
  if (GameObject* root = gameObject().parent()) pc_.Reset(root->GetComponent<PlayerCondition>());
}

void RocketAction_Tate::TimeStart() {
  active_ = true;
  rad_ = tate_ ? tate_->rad : 0.0f;
  // The flight goes against the angle: rad 0 gives (-speed, 0).
  direction = {-std::cos(rad_) * speed, -std::sin(rad_) * speed};
}

void RocketAction_Tate::TimeEnd() {
  active_ = false;
  if (TateMain* t = tate_.get()) t->RocketExit();
}

void RocketAction_Tate::RocketCancel() {
  // This switch blocks cancels only; TimeEnd ignores it, so running out of energy still ends the
  // flight.
  if (CancelCanceled) return;
  active_ = false;
  if (TateMain* t = tate_.get()) t->RocketExit();
}

void RocketAction_Tate::RocketCancelRequest() {
  if (pc_ && pc_->isRocket) RocketCancel();
}

void RocketAction_Tate::Sticking() {
  if (StickingCanceled) return;
  PlayerCollisionDetection_Tate* d = det_.get();
  TateMain* t = tate_.get();
  if (!d || !t) return;
  // The upper side is preferred, then left, then right. A hit on downDet alone gives no surface,
  // and the flight goes on.
  int surface = 0;
  if (d->upDet) surface = 1;
  else if (d->leftDet) surface = 2;
  else if (d->rightDet) surface = 3;
  if (surface == 0) return;
  // Set before the call, so that TateMain already has the surface when its Sticking runs.
  t->arrow = surface;
  t->Sticking();
  active_ = false;
}

void RocketAction_Tate::ClingIfRequested() {
  if (tate_ && tate_->sticking && det_ && det_->abSticking) Sticking();
}

void RocketAction_Tate::Update() {
  PlayerCondition* pc = pc_.get();
  if (!active_ || !pc) return;
  if (pc->isDeath) {
    active_ = false;
    return;
  }
  // active_ stays set during a pause, so the flight resumes in its old direction.
  if (pc->isPose || !pc->isRocket) return;
  const float dt = world().time().deltaTime;
  transform().SetPosition(ToVec2(transform().position()) + direction * dt);
  // Contacts must not turn into drift: the flight alone moves the body.
  if (auto* rb = GetComponent<Rigidbody2D>()) rb->SetVelocity({0, 0});
  if (pc->enegy < 1.0f) TimeEnd();
  PlayerCollisionDetection_Tate* d = det_.get();
  if (d) {
    d->Check();
    // Hits on both sides at once cancel out and cause no turn.
    if (d->leftDet != d->rightDet) {
      if (immediately_ == 0) {
        direction.x = -direction.x;
        // Lowered at the end of this same frame, 2 becomes 1, so the next frame cannot turn and
        // the one after can. Without it, a probe still touching the wall would flip the direction
        // back. Both axes share the counter: in a corner x turns first and y has to wait.
        immediately_ = BOUNCE_COOLDOWN_FRAMES;
      }
      ClingIfRequested();
    }
    if (d->downDet != d->upDet) {
      if (immediately_ == 0) {
        direction.y = -direction.y;
        immediately_ = BOUNCE_COOLDOWN_FRAMES;
      }
      ClingIfRequested();
    }
  }
  if (pc->isDeath) active_ = false;
  if (immediately_ > 0) --immediately_;
}

// Catches a flight that starts while already touching such an object, when no new Enter comes.
void RocketAction_Tate::OnCollisionStay2D(const Collision2D& c) {
  GameObject* other = c.gameObject();
  if (other && other->CompareTag("RocketCancel") && pc_ && pc_->isRocket) RocketCancel();
}

void RocketAction_Tate::OnCollisionEnter2D(const Collision2D& c) {
  GameObject* other = c.gameObject();
  if (!other || !pc_ || !pc_->isRocket) return;
  if (other->CompareTag("RocketCancel")) {
    RocketCancel();
    return;
  }
  if (other->CompareTag("Enemy") && det_) {
    const auto* d = det_.get();
    // Turns back from an enemy that none of the four probes saw at the last Check; otherwise
    // Update handles the bounce.
    if (!d->leftDet && !d->rightDet && !d->downDet && !d->upDet) direction.x = -direction.x;
  }
}

void RocketAction_Tate::DumpExtra(nlohmann::json& out) const {
  out["active"] = active_;
  out["immediately"] = immediately_;
  out["rad"] = FloatJson(rad_);
}

void RocketAction_Tate::Reflect(TypeBuilder<RocketAction_Tate>& b) {
  b.Field("speed", &RocketAction_Tate::speed)
      .Field("CancelCanceled", &RocketAction_Tate::CancelCanceled)
      .Field("StickingCanceled", &RocketAction_Tate::StickingCanceled)
      .Field("direction", &RocketAction_Tate::direction)
      .Operation("TimeStart", &RocketAction_Tate::TimeStart)
      .Operation("TimeEnd", &RocketAction_Tate::TimeEnd)
      .Operation("RocketCancel", &RocketAction_Tate::RocketCancel)
      .Operation("RocketCancelRequest", &RocketAction_Tate::RocketCancelRequest)
      .Operation("Sticking", &RocketAction_Tate::Sticking);
}

}  // namespace bh
