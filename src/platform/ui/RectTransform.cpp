#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

namespace bh {

namespace {
// The rectangle children lay out in: a canvas spans its whole canvas size; an object
// outside any canvas lays out in the reference resolution.
Rect ParentRect(const RectTransform& rt) {
  GameObject* p = rt.gameObject().parent();
  if (p) {
    if (auto* prt = p->GetComponent<RectTransform>()) return prt->CanvasRect();
  }
  if (const auto* canvas = rt.gameObject().GetComponentInParent<Canvas>()) {
    Vec2 s = canvas->canvasSize();
    return {0, 0, s.x, s.y};
  }
  return {0, 0, 1080, 1920};
}
}  // namespace

Rect RectTransform::CanvasRect() const {
  if (auto* own = gameObject().GetComponent<Canvas>(); own && gameObject().GetComponentInParent<Canvas>() == own) {
    // A root canvas: its rectangle is the screen in canvas units.
    GameObject* p = gameObject().parent();
    if (!p || !p->GetComponentInParent<Canvas>()) {
      Vec2 s = own->canvasSize();
      return {0, 0, s.x, s.y};
    }
  }
  Rect pr = ParentRect(*this);
  Vec2 amin{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
  Vec2 amax{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
  Vec2 size = (amax - amin) + sizeDelta;
  Vec2 pivotAt = amin + (amax - amin) * pivot + anchoredPosition;
  return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const {
  Rect r = CanvasRect();
  const auto* canvas = gameObject().GetComponentInParent<Canvas>();
  float s = canvas ? canvas->scaleFactor() : 1.0f;
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

void RectTransform::DumpExtra(nlohmann::json& out) const {
  Rect r = ScreenRect();
  out["screenRect"] = json::array({FloatJson(r.x), FloatJson(r.y), FloatJson(r.width), FloatJson(r.height)});
}

}  // namespace bh
