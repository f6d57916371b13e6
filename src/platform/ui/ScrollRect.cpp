/*
 * Turns drags and requested positions into shifts of the content's anchoredPosition, comparing
 * rectangles in canvas units. ScrollBy and SetNormalizedPosition each work out a permitted shift;
 * MoveContent applies it, then reports the resulting position, to code callbacks before scene
 * bindings. A zero shift reports nothing.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/ui/Canvas.h"

namespace bh {

namespace {
// Normalised position along one axis; content no larger than the view reads 0 or 1.
float Normalized(float viewMin, float viewSize, float contentMin, float contentSize) {
  float hidden = contentSize - viewSize;
  if (hidden <= 0.0f) return viewMin > contentMin ? 1.0f : 0.0f;
  return (viewMin - contentMin) / hidden;
}
float ClampShift(float shift, float viewMin, float viewSize, float contentMin, float contentSize) {
  // With a view of 0..100 and content of 300, contentMin stays in -200..0, so at -180 a shift of
  // -50 becomes -20. Content smaller than the view makes a exceed b, hence the min and max below.
  float a = viewMin + viewSize - contentSize, b = viewMin;  // allowed range of contentMin
  float lo = std::min(a, b), hi = std::max(a, b);
  return Mathf::Clamp(contentMin + shift, lo, hi) - contentMin;
}
}  // namespace

Rect ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.get()) return v->CanvasRect();
  if (auto* own = GetComponent<RectTransform>()) return own->CanvasRect();
  return {};
}

Vec2 ScrollRect::normalizedPosition() const {
  RectTransform* c = content.get();
  if (!c) return {0, 1};
  Rect v = ViewRect(), r = c->CanvasRect();
  return {Normalized(v.x, v.width, r.x, r.width), Normalized(v.y, v.height, r.y, r.height)};
}

void ScrollRect::MoveContent(Vec2 shift) {
  RectTransform* c = content.get();
  if (!c || (shift.x == 0.0f && shift.y == 0.0f)) return;
  c->anchoredPosition += shift;
  auto fns = listeners_;
  Vec2 n = normalizedPosition();
  for (auto& fn : fns) fn(n);
  InvokeAll(onValueChanged, FloatJson(n.y));
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  RectTransform* c = content.get();
  if (!c) return;
  Rect v = ViewRect(), r = c->CanvasRect();
  Vec2 shift{0, 0};
  // Content that fits the view stays put on that axis. Otherwise 0.25 with 200 units hidden puts
  // the content's left edge 50 left of the view's.
  if (r.width > v.width) shift.x = (v.x - Mathf::Clamp01(n.x) * (r.width - v.width)) - r.x;
  if (r.height > v.height) shift.y = (v.y - Mathf::Clamp01(n.y) * (r.height - v.height)) - r.y;
  MoveContent(shift);
}

void ScrollRect::ScrollBy(Vec2 delta) {
  RectTransform* c = content.get();
  if (!c) return;
  Rect v = ViewRect(), r = c->CanvasRect();
  Vec2 shift{horizontal ? ClampShift(delta.x, v.x, v.width, r.x, r.width) : 0.0f,
             vertical ? ClampShift(delta.y, v.y, v.height, r.y, r.height) : 0.0f};
  MoveContent(shift);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  const auto* canvas = gameObject().GetComponentInParent<Canvas>();
  // The drag is in screen pixels: at scale 2, 10 pixels move the content 5 units.
  float s = canvas ? canvas->scaleFactor() : 1.0f;
  ScrollBy(e.delta / s);
}

}  // namespace bh
