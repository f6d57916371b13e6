/*
 * Shows chosen controls mirrored across the screen while their layout stays where it was.
 * HandedControls measures the shifts in LateUpdate and publishes them; drawing adds them, and
 * MapDeviceTouches subtracts them from device touches so that hit testing works on the laid-out
 * places. A finger keeps the shift it began with until it is gone. Device touches have to be
 * mapped before OnInput runs, which gives the remaining new touches their shift and clears the
 * per-frame marks.
 */
#include "platform/ui/HandedLayout.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/DeviceSettings.h"

namespace bh {

namespace {
bool Lifts(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
Rect Moved(Rect r, float dx) {
  r.x += dx;
  return r;
}
}  // namespace

void HandedLayout::Publish(const Component* owner, std::vector<Shift> shifts) {
  owner_ = owner;
  shifts_ = std::move(shifts);
}

void HandedLayout::Withdraw(const Component* owner) {
  // Only the current publisher may clear the shifts, so a component that was replaced cannot
  // remove its successor's.
  if (owner_ != owner) return;
  owner_ = nullptr;
  shifts_.clear();
}

float HandedLayout::DrawShiftOf(const GameObject& obj) const {
  if (shifts_.empty()) return 0.0f;
  // The nearest ancestor with a shift decides; shifts of nested controls are not added up.
  for (const GameObject* g = &obj; g; g = g->parent())
    for (const Shift& s : shifts_)
      if (s.control.get() == g) return s.dx;
  return 0.0f;
}

std::vector<Touch> HandedLayout::MapDeviceTouches(const std::vector<Touch>& screen) {
  std::vector<Touch> out;
  out.reserve(screen.size());
  for (const Touch& t : screen) {
    if (t.phase == TouchPhase::Began) {
      held_.erase(t.fingerId);
      float dx = 0.0f;
      bool onShown = false, onLaidOut = false;
      for (const Shift& s : shifts_) {
        if (!s.control.valid()) continue;
        // A control's shown place wins over the vacated place of another, so the search goes on
        // after a laid-out hit. With dx 680 and a control laid out at x 100 to 300, a touch at 800
        // maps to 120.
        if (Moved(s.laidOut, s.dx).Contains(t.position)) {
          dx = s.dx;
          onShown = true;
          break;
        }
        if (s.laidOut.Contains(t.position)) onLaidOut = true;
      }
      // A press on a vacated place would hit the control that is no longer shown there, so the
      // finger is held back from the output until it lifts.
      if (!onShown && onLaidOut) held_.insert(t.fingerId);
      fingerShift_[t.fingerId] = dx;
    }
    if (held_.count(t.fingerId)) {
      if (Lifts(t.phase)) held_.erase(t.fingerId);
      continue;
    }
    Touch mapped = t;
    if (auto it = fingerShift_.find(t.fingerId); it != fingerShift_.end()) mapped.position.x -= it->second;
    mappedThisFrame_.insert(t.fingerId);
    out.push_back(mapped);
  }
  return out;
}

Vec2 HandedLayout::ShownPlace(Vec2 laidOut) const {
  for (const Shift& s : shifts_)
    if (s.control.valid() && s.laidOut.Contains(laidOut)) return {laidOut.x + s.dx, laidOut.y};
  return laidOut;
}

Vec2 HandedLayout::ShownPosition(const Touch& t) const {
  Vec2 p = t.position;
  if (auto it = fingerShift_.find(t.fingerId); it != fingerShift_.end()) p.x += it->second;
  return p;
}

void HandedLayout::OnInput(World& world) {
  for (const Touch& t : world.input().touches()) {
    // Mapped fingers already have their shift. Other touches are taken to be in laid-out
    // coordinates, so they are matched against the unshifted rectangle and their position is not
    // changed.
    if (t.phase != TouchPhase::Began || mappedThisFrame_.count(t.fingerId)) continue;
    float dx = 0.0f;
    for (const Shift& s : shifts_)
      if (s.control.valid() && s.laidOut.Contains(t.position)) {
        dx = s.dx;
        break;
      }
    fingerShift_[t.fingerId] = dx;
  }
  mappedThisFrame_.clear();
  // Lifted fingers are forgotten once nothing reads them any more.
  for (auto it = fingerShift_.begin(); it != fingerShift_.end();) {
    bool live = false;
    for (const Touch& t : world.input().touches())
      if (t.fingerId == it->first) live = true;
    it = live ? std::next(it) : fingerShift_.erase(it);
  }
}

void HandedControls::LateUpdate() {
  auto* layout = world().GetSubsystem<HandedLayout>();
  if (!layout) return;
  const DeviceSettings* settings = SettingsOf(world());
  const int w = world().screenWidth(), h = world().screenHeight();
  if (!settings || !settings->On(DeviceSettings::LEFT_HANDED) || w != measuredWidth_ || h != measuredHeight_) {
    // NaN marks a shift as not yet measured. All are measured afresh after the setting was off or
    // the screen size changed.
    restShift_.assign(targets.size(), std::numeric_limits<float>::quiet_NaN());
    measuredWidth_ = w;
    measuredHeight_ = h;
  }
  if (!settings || !settings->On(DeviceSettings::LEFT_HANDED)) {
    layout->Withdraw(this);
    return;
  }
  std::vector<HandedLayout::Shift> shifts;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const GameObject* obj = targets[i].get();
    const auto* rt = obj && obj->activeInHierarchy() ? obj->GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    // The rectangle is read each frame but the shift only once, so a control that moves 10 to the
    // right is also shown moving right, not mirrored. On a screen 1080 wide, a centre at 200 gives
    // a shift of 680 and is shown at 880.
    const Rect r = rt->ScreenRect();
    // Mirrored about the middle: the centre goes from cx to w - cx.
    if (std::isnan(restShift_[i])) restShift_[i] = static_cast<float>(w) - 2.0f * r.center().x;
    shifts.push_back({targets[i], r, restShift_[i]});
  }
  layout->Publish(this, std::move(shifts));
}

void HandedControls::OnDisable() {
  // LateUpdate no longer runs once disabled, so the last published shifts would otherwise stay in
  // force.
  if (auto* layout = world().GetSubsystem<HandedLayout>()) layout->Withdraw(this);
}

}  // namespace bh
