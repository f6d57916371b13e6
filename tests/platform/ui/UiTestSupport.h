#pragma once
// Small UI trees for the UI tests, built in code on a fresh world.
#include "common/TestWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace bh {
inline void PrintTo(const Rect& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}"; }
}  // namespace bh

namespace bh::test {

inline GameObject& MakeCanvas(World& w, int sortingOrder = 0) {
  GameObject& g = w.CreateObject("Canvas");
  g.AddComponent<RectTransform>();
  g.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return g;
}

/// A child rectangle with an image: `center` and `size` in canvas units, anchored bottom-left.
inline GameObject& MakePanel(World& w, GameObject& parent, const std::string& name, Vec2 center, Vec2 size) {
  GameObject& g = w.CreateObject(name, &parent);
  auto& rt = g.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.anchoredPosition = center;
  rt.sizeDelta = size;
  g.AddComponent<Image>();
  return g;
}

}  // namespace bh::test
