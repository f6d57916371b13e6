/*
 * Builds the plain UI pieces from which the embedded services assemble their windows. Overlay
 * makes a root canvas that outlives scene loads, and the other helpers hang a child under the
 * object they are given, so a screen grows from the root down. Every object gets its rectangle and
 * UI layer through Rect, with anchors as fractions of the parent.
 */
#include "platform/services/LocalScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace bh::screen {

namespace {
constexpr int UI_LAYER = 5;

RectTransform& Rect(GameObject& g, Vec2 anchorMin, Vec2 anchorMax, float inset) {
  g.SetLayer(UI_LAYER);
  auto& r = g.AddComponent<RectTransform>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  // The size delta is added to the span of the anchors, so an inset of 10 gives -20 on each axis,
  // 10 for each side.
  r.sizeDelta = {-2.0f * inset, -2.0f * inset};
  return r;
}
}  // namespace

GameObject& Overlay(World& world, const std::string& name, int sortingOrder) {
  GameObject& root = world.CreateObject(name);
  root.AddComponent<Canvas>().sortingOrder = sortingOrder;
  Rect(root, {0, 0}, {1, 1}, 0);
  world.DontDestroyOnLoad(root);
  return root;
}

GameObject& Panel(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Color color, float inset) {
  GameObject& g = parent.world().CreateObject(name, &parent);
  Rect(g, anchorMin, anchorMax, inset);
  g.AddComponent<Image>().color = color;
  return g;
}

Text& Label(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, const std::string& text,
            int fontSize, TextAnchor alignment, Color color) {
  GameObject& g = parent.world().CreateObject(name, &parent);
  Rect(g, anchorMin, anchorMax, 0);
  auto& t = g.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = alignment;
  t.color = color;
  // The caption must not take touches itself, or it would cover the button it lies on.
  t.raycastTarget = false;
  return t;
}

Button& TextButton(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                   const std::string& caption, Color color, std::function<void()> onClick) {
  GameObject& g = Panel(parent, name, anchorMin, anchorMax, color);
  auto& b = g.AddComponent<Button>();
  b.AddOnClick(std::move(onClick));
  Label(g, "Caption", {0, 0}, {1, 1}, caption, 44);
  return b;
}

}  // namespace bh::screen
