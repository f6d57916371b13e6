/*
 * Turns touches on an on-screen knob into aim, launch, cancel and cling calls on the player. The
 * press, drag and release handlers move the knob and keep the press state; Update then reads the
 * knob's offset from its rest position, derives angle and length from it, arms the pull and passes
 * the aim to TateMain and the aim line. Awake records the rest position before any handler moves
 * the knob, and Start finds the player, without whose TateMain and PlayerCondition Update does
 * nothing. The rules object settles the cases where knob variants differ.
 */
#include "player/RocketButton.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/KnobInput.h"
#include "player/PlayerCondition.h"
#include "player/RocketAction_Tate.h"
#include "player/RocketLine_Tate.h"
#include "player/TateMain.h"

namespace bh {

namespace {
// Unwrap step: not 2π, kept as the knob has always turned.
constexpr float UNWRAP_STEP = 6.24f;
constexpr float UNWRAP_JUMP = 5.6f;
}  // namespace

// Built on the first call and shared by the knobs that keep the default rules_, which hold only a
// pointer to it.
const RocketButtonRules& RocketButtonRules::Stage() {
  static const RocketButtonRules stage;
  return stage;
}

void RocketButton::Awake() {
  rect_.Reset(GetComponent<RectTransform>());
  background_.Reset(GetComponent<Image>());
  button_.Reset(GetComponent<Button>());
  trigger_.Reset(GetComponent<EventTrigger>());
  if (GameObject* g = gameObject().Ancestor(2)) canvas_.Reset(g->GetComponent<Canvas>());
  if (GameObject* c0 = gameObject().GetChild(0)) icon_.Reset(c0->GetComponent<Image>());
  if (GameObject* c1 = gameObject().GetChild(1)) label_.Reset(c1->GetComponent<Text>());
  if (rect_) originPos_ = rect_->anchoredPosition;
  // listening_ keeps a repeated Awake from adding a second listener. The lambda tests its Ref on
  // each event instead of holding a bare this.
  if (trigger_ && !listening_) {
    Ref<RocketButton> self(this);
    trigger_->AddListener(EventTriggerType::PointerDown, [self](const PointerEventData& e) {
      if (RocketButton* b = self.get()) b->OnPointerDownDelegate(e);
    });
    listening_ = true;
  }
}

void RocketButton::Start() {
  Measure();
  if (GameObject* p = world().Find("player_Tate")) {
    tate_.Reset(p->GetComponent<TateMain>());
    rocket_.Reset(p->GetComponent<RocketAction_Tate>());
    if (p->parent()) pc_.Reset(p->parent()->GetComponent<PlayerCondition>());
    if (GameObject* l = p->GetChild(0)) line_.Reset(l->GetComponent<RocketLine_Tate>());
  }
  if (!tate_ || !pc_) Log::Error("RocketButton: no player_Tate with TateMain and PlayerCondition");
}

void RocketButton::Measure() {
  m_ = knob::Measure(canvas_.get(), world());
}

Vec2 RocketButton::knob() const { return rect_ ? rect_->anchoredPosition : originPos_; }

void RocketButton::SetKnob(const Vec2& p) {
  if (RectTransform* r = rect_.get()) r->anchoredPosition = p;
}

void RocketButton::OnPointerDownDelegate(const PointerEventData& e) {
  const int count = world().input().touchCount();
  // With no touch, or with three or more, the earlier fingerId_ stays in force.
  if (count == 1 || count == 2) fingerId_ = knob::ChooseOwningFinger(world().input(), e.position);
}

void RocketButton::PointDown() {
  pointer_ = true;
  if (pc_ && pc_->isRocket && tate_) tate_->sticking = true;
}

void RocketButton::Drag() {
  PlayerCondition* pc = pc_.get();
  if (!pc || pc->isRocket || !pointer_) return;
  for (const Touch& t : world().input().touches()) {
    if (t.fingerId != fingerId_) continue;
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      // Pixels become canvas units, with x counted from the middle of the canvas: at rateX 0.5 and
      // a width of 1000, a touch at x = 1200 gives 600 - 500 = 100.
      const Vec2 finger{t.position.x * m_.rateX - m_.screenX * 0.5f, t.position.y * m_.rateY};
      // The first move stores the finger's offset from rest, so the knob does not leap to the
      // finger: grabbed 30 units off centre it stays put, and 60 units further on it is 60 from
      // rest.
      if (!isFirst_) {
        firstPos_ = finger - originPos_;
        isFirst_ = true;
      }
      SetKnob(finger - firstPos_);
    } else if (t.phase == TouchPhase::Ended) {
      fingerId_ = -1;
    }
  }
}

void RocketButton::Click() {
  PlayerCondition* pc = pc_.get();
  TateMain* t = tate_.get();
  if (pc && t) {
    if (pc->isRocketReady) {
      // Only an armed pull launches. rocketAble_ and pointer_ are read here, so the resets at the
      // end of the method must stay behind these branches.
      if (!rocketAble_ || (enfCancel && rules_->CancelFlagApplies())) t->RocketReadyCansel();
      else t->RocketStart();
    } else if (pc->isSticking) {
      t->DodgeEnter();
    } else if (pc->isRocket && pointer_) {
      if (RocketAction_Tate* r = rocket_.get()) r->RocketCancelRequest();
    }
  }
  SetKnob(originPos_);
  rocketAble_ = false;
  pointer_ = false;
  isFirst_ = false;
}

void RocketButton::SetLabel(const AssetRef* icon, const char* key, const char* english) {
  if (Image* i = icon_.get()) {
    i->SetEnabled(icon != nullptr);
    if (icon) i->sprite = *icon;
  }
  if (Text* l = label_.get()) {
    // key is dereferenced, so it must not be null; an empty translation falls back to the english
    // text.
    std::string text = *key ? Localize(key) : std::string();
    l->SetText(text.empty() ? english : text);
  }
}

void RocketButton::SetInputEnabled(bool on) {
  if (Button* b = button_.get()) b->SetEnabled(on);
  if (EventTrigger* e = trigger_.get()) e->SetEnabled(on);
}

void RocketButton::Update() {
  PlayerCondition* pc = pc_.get();
  TateMain* t = tate_.get();
  if (!pc || !t) return;
  // Returning here leaves rad, dis and the player's aim as they were. Death is let through so that
  // its own face still replaces the locked one.
  if (pc->isButtonRock && !pc->isDeath && !rules_->AimsWhileLocked()) {
    // Locked: the locked face, and nothing of the pull is followed until the lock lifts.
    SetLabel(nullptr, "", "");
    SetInputEnabled(false);
    return;
  }
  Vec2 d = knob() - originPos_;
  rad = std::atan2(d.y, d.x);
  t->rad = rad;
  dis = glm::length(d);
  // Out of energy, the release is carried out from here: rocketAble_ is cleared first, so Click
  // cancels an aim under way instead of launching it.
  if (pc->enegy < 1.0f) {
    SetKnob(originPos_);
    rocketAble_ = false;
    Click();
  }
  if (pc->isDeath) {
    SetLabel(&DeathIcon, "KNOB_MISS", "Miss");
    SetInputEnabled(false);
    SetEnabled(false);
    return;
  }
  if (pc->isGoal && rules_->ShowsGoal()) {
    SetLabel(nullptr, "KNOB_GOAL", "Goal");
    SetInputEnabled(true);
    SetEnabled(false);
    return;
  }
  if (pc->isButtonRock) {
    SetLabel(nullptr, "", "");
    SetInputEnabled(false);
  } else {
    if (pc->isRocket) SetLabel(&StickIcon, "KNOB_STICK", "Stick");
    else SetLabel(&NomalIcon, "KNOB_JUMP", "Jump");
    SetInputEnabled(true);
  }
  // Pulls the knob back onto the circle without changing its angle; dis keeps the raw length for
  // this frame, so a pull of 300 puts the knob at 180 while dis stays 300.
  if (dis >= MAX_DISTANCE) SetKnob(originPos_ + Vec2{std::cos(rad), std::sin(rad)} * MAX_DISTANCE);
  if (!pointer_) {
    if (Image* bg = background_.get()) bg->sprite = mt2;
  } else if (dis > ARM_DISTANCE) {
    // The angle at arming becomes the base that magn scales from: with magn 2, armed at 1.0 and
    // turned to 1.2, nowrad is 1.0 + 2 * 0.2 = 1.4.
    if (!rocketAble_) defrad_ = befrad_ = rad;
    // atan2 wraps at ±π, so a change this large between frames counts as a wrap, not a turn: going
    // from 3.1 to -3.1 adds 6.24 to revi_, and the angle runs on at 3.14.
    if (rad - befrad_ > UNWRAP_JUMP) revi_ -= UNWRAP_STEP;
    if (rad - befrad_ < -UNWRAP_JUMP) revi_ += UNWRAP_STEP;
    nowrad = defrad_ + magn * (rad + revi_ - defrad_);
    if (Image* bg = background_.get()) bg->sprite = mt1;
    rocketAble_ = true;
    if (!pc->isRocketReady) t->RocketReady();
  } else {
    if (Image* bg = background_.get()) bg->sprite = mt3;
    rocketAble_ = false;
    revi_ = 0.0f;
  }
  // Replaces the raw angle written earlier in this method. While the pull is not armed, nowrad
  // still holds the last armed aim.
  t->rad = nowrad;
  befrad_ = rad;
  if (RocketLine_Tate* l = line_.get()) l->rocketAble = rocketAble_;
}

void RocketButton::DumpExtra(nlohmann::json& out) const {
  out["revi"] = FloatJson(revi_);
  out["defrad"] = FloatJson(defrad_);
  out["befrad"] = FloatJson(befrad_);
  out["originPos"] = DumpValue(originPos_);
  out["isFirst"] = isFirst_;
  out["firstPos"] = DumpValue(firstPos_);
  out["rateX"] = FloatJson(m_.rateX);
  out["rateY"] = FloatJson(m_.rateY);
  out["rocketAble"] = rocketAble_;
  out["pointer"] = pointer_;
  out["_fingerId"] = fingerId_;
}

void RocketButton::Reflect(TypeBuilder<RocketButton>& b) {
  b.Field("rad", &RocketButton::rad)
      .Field("dis", &RocketButton::dis)
      .Field("magn", &RocketButton::magn)
      .Field("nowrad", &RocketButton::nowrad)
      .Field("NomalIcon", &RocketButton::NomalIcon)
      .Field("StickIcon", &RocketButton::StickIcon)
      .Field("DeathIcon", &RocketButton::DeathIcon)
      .Field("mt1", &RocketButton::mt1)
      .Field("mt2", &RocketButton::mt2)
      .Field("mt3", &RocketButton::mt3)
      .Field("enfCancel", &RocketButton::enfCancel)
      .Operation("PointDown", &RocketButton::PointDown)
      .Operation("Drag", &RocketButton::Drag)
      .Operation("Click", &RocketButton::Click);
}

}  // namespace bh
