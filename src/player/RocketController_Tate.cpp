/*
 * Drives aiming from a knob that has no arming length. Pressing asks TateMain to start the aim,
 * dragging puts the knob under the owning finger, and Update turns its offset from rest into the
 * angle that TateMain holds when the release launches. Start must run before the handlers are of
 * use, since it measures the canvas and finds the player.
 */
#include "player/RocketController_Tate.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/KnobInput.h"
#include "player/PlayerCondition.h"
#include "player/RocketAction_Tate.h"
#include "player/TateMain.h"

namespace bh {

void RocketController_Tate::Awake() {
  rect_.Reset(GetComponent<RectTransform>());
  trigger_.Reset(GetComponent<EventTrigger>());
  if (GameObject* g = gameObject().Ancestor(2)) canvas_.Reset(g->GetComponent<Canvas>());
  if (trigger_) {
    Ref<RocketController_Tate> self(this);
    trigger_->AddListener(EventTriggerType::PointerDown, [self](const PointerEventData& e) {
      if (RocketController_Tate* c = self.get()) c->OnPointerDownDelegate(e);
    });
  }
}

void RocketController_Tate::Start() {
  m_ = knob::Measure(canvas_.get(), world());
  // The rest position is stored with half the canvas width added, unlike the anchored position
  // itself. Code that compares or restores it has to add or subtract the same half: at width 1000,
  // an anchored x of -300 is stored as 200.
  if (rect_) originPos_ = rect_->anchoredPosition + Vec2{m_.screenX * 0.5f, 0.0f};
  if (GameObject* p = world().Find("player_Tate")) {
    tate_.Reset(p->GetComponent<TateMain>());
    rocket_.Reset(p->GetComponent<RocketAction_Tate>());
    if (p->parent()) pc_.Reset(p->parent()->GetComponent<PlayerCondition>());
  }
  if (!tate_ || !pc_) Log::Error("RocketController_Tate: no player_Tate with TateMain and PlayerCondition");
}

// The knob in the same frame as the rest position: anchored position plus half the canvas width.
Vec2 RocketController_Tate::knobCentred() const {
  return (rect_ ? rect_->anchoredPosition : Vec2{0, 0}) + Vec2{m_.screenX * 0.5f, 0.0f};
}

void RocketController_Tate::OnPointerDownDelegate(const PointerEventData& e) {
  const int count = world().input().touchCount();
  if (count == 1 || count == 2) fingerId_ = knob::ChooseOwningFinger(world().input(), e.position);
}

void RocketController_Tate::PointDown() {
  PlayerCondition* pc = pc_.get();
  TateMain* t = tate_.get();
  if (pc && t) {
    // In flight a press asks to cling. Otherwise pointer_, still unset on the first call of a
    // press, keeps a repeated call from starting the aim again.
    if (pc->isRocket) t->sticking = true;
    else if (!pointer_) t->RocketReady();
  }
  pointer_ = true;
}

void RocketController_Tate::Drag() {
  if (!pointer_ || !rect_) return;
  for (const Touch& t : world().input().touches()) {
    // Other fingers on the screen are ignored; once the owner lifts, fingerId_ becomes -1 until
    // the next press picks a finger.
    if (t.fingerId != fingerId_) continue;
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary)
      rect_->anchoredPosition = {t.position.x * m_.rateX - m_.screenX * 0.5f, t.position.y * m_.rateY};
    else if (t.phase == TouchPhase::Ended) fingerId_ = -1;
  }
}

void RocketController_Tate::Click() {
  PlayerCondition* pc = pc_.get();
  TateMain* t = tate_.get();
  if (pc && t) {
    // There is no minimum pull: a tap that never moved the knob launches with angle 0, as atan2(0,
    // 0) gives 0.
    if (pc->isRocketReady) t->RocketStart();
    else if (pc->isSticking) t->DodgeEnter();
    else if (pc->isRocket && rocket_) rocket_->RocketCancelRequest();
  }
  // Back to the anchored frame by taking off the half width that Start added.
  if (rect_) rect_->anchoredPosition = originPos_ - Vec2{m_.screenX * 0.5f, 0.0f};
  pointer_ = false;
}

void RocketController_Tate::Update() {
  // Both positions carry the same half-width shift, so it cancels out and d is the plain pull.
  const Vec2 d = knobCentred() - originPos_;
  rad = std::atan2(d.y, d.x);
  if (TateMain* t = tate_.get()) t->rad = rad;
}

void RocketController_Tate::DumpExtra(nlohmann::json& out) const {
  out["originPos"] = DumpValue(originPos_);
  out["pointer"] = pointer_;
  out["_fingerId"] = fingerId_;
  out["rateX"] = FloatJson(m_.rateX);
  out["rateY"] = FloatJson(m_.rateY);
}

void RocketController_Tate::Reflect(TypeBuilder<RocketController_Tate>& b) {
  b.Field("rad", &RocketController_Tate::rad)
      .Operation("PointDown", &RocketController_Tate::PointDown)
      .Operation("Drag", &RocketController_Tate::Drag)
      .Operation("Click", &RocketController_Tate::Click);
}

}  // namespace bh
