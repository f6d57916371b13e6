/*
 * Behaviour of the label, button, slider and event trigger. Pointer events end in code listeners
 * first and scene bindings second, the bindings through InvokeAll. Listener lists are copied
 * before they run, so a callback can edit the original. The label instead computes its layout on
 * demand and keeps it until an input differs.
 */
#include "platform/ui/Widgets.h"

#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace bh {

TextStyle Text::style() const {
  TextStyle s;
  s.fontSize = fontSize;
  s.richText = richText;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.wrap = wrap;
  s.color = color;
  return s;
}

const TextLayout& Text::layout() const {
  Vec2 box{0, 0};
  // Without a RectTransform the box stays 0 by 0, which LayoutText treats as no limit.
  if (auto* rt = GetComponent<RectTransform>()) box = rt->size();
  // Compared in place: asked for every frame a label is drawn, and copying the text to
  // compare would allocate each time.
  const bool same = cached_ && key_.text == text && key_.fontSize == fontSize && key_.richText == richText && key_.wrap == wrap &&
                    key_.alignment == alignment && key_.lineSpacing == lineSpacing && key_.box == box && key_.color == color;
  if (!same) {
    layout_ = LayoutText(text, style(), box);
    key_ = CacheKey{text, fontSize, richText, wrap, alignment, lineSpacing, box, color};
    cached_ = true;
  }
  return layout_;
}

void Text::DumpExtra(nlohmann::json& out) const {
  out["characterCount"] = characterCount();
  out["pageCount"] = pageCount();
}

void Button::Click() {
  if (!interactable) return;
  // Copies: a listener may add or remove listeners.
  auto fns = onClick_;
  for (auto& fn : fns) fn();
  InvokeAll(onClick);
}

float Slider::Constrain(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // Only NaN differs from itself. Left in, it would never equal the stored value, so SetValue
  // would notify on every call.
  if (!(v == v)) v = lo;  // NaN
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValueWithoutNotify(float v) { value = Constrain(v); }

void Slider::SetValue(float v) {
  float next = Constrain(v);
  if (next == value) return;
  value = next;
  auto fns = listeners_;
  // The member is read for each call, so if a listener sets the slider again, later listeners and
  // the bindings get the newer value.
  for (auto& fn : fns) fn(value);
  InvokeAll(onValueChanged, FloatJson(value));
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // Also works for a reversed range: from 10 to 0, value 2.5 gives -7.5 / -10 = 0.75.
  return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::FollowPointer(const PointerEventData& e) {
  if (!interactable) return;
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->ScreenRect();
  if (r.width <= 0) return;
  float t = Mathf::Clamp01((e.position.x - r.x) / r.width);
  // For a range of 10 to 20 and a rect at x 100, width 200, a pointer at x 150 gives t 0.25 and
  // value 12.5, or 13 with wholeNumbers.
  SetValue(minValue + (maxValue - minValue) * t);
}

void EventTrigger::AddListener(EventTriggerType type, Listener fn) { listeners_.emplace_back(type, std::move(fn)); }

void EventTrigger::Fire(EventTriggerType type, const PointerEventData& e) {
  auto ls = listeners_;
  for (auto& [t, fn] : ls)
    if (t == type) fn(e);
  // Matching bindings are gathered before any runs, so an operation that edits triggers cannot
  // upset this loop.
  std::vector<UIBinding> calls;
  for (const auto& entry : triggers)
    if (entry.eventID == type) calls.insert(calls.end(), entry.callback.begin(), entry.callback.end());
  InvokeAll(calls);
}

void EventTrigger::OnPointerDown(const PointerEventData& e) { Fire(EventTriggerType::PointerDown, e); }
void EventTrigger::OnDrag(const PointerEventData& e) { Fire(EventTriggerType::Drag, e); }
void EventTrigger::OnPointerUp(const PointerEventData& e) { Fire(EventTriggerType::PointerUp, e); }
void EventTrigger::OnPointerClick(const PointerEventData& e) { Fire(EventTriggerType::PointerClick, e); }

}  // namespace bh
