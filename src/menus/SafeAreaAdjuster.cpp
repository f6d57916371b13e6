/*
 * Turns the screen's safe area into anchor fractions once at Start; a later change of the screen
 * is not followed.
 */
#include "menus/SafeAreaAdjuster.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace bh {

void SafeAreaAdjuster::Anchors(const Rect& safe, float w, float h, bool l, bool r, bool t, bool b, Vec2& min,
                               Vec2& max) {
  // On a 1000 x 2000 screen with a safe area from y 100, 1800 high, bottom gives 0.05 and top
  // 0.95; a flag that is off gives 0 or 1.
  min = {l ? safe.x / w : 0.0f, b ? safe.y / h : 0.0f};
  max = {r ? (safe.x + safe.width) / w : 1.0f, t ? (safe.y + safe.height) / h : 1.0f};
}

void SafeAreaAdjuster::Start() {
  auto* rt = GetComponent<RectTransform>();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Anchors divides by both sizes, so neither may be zero.
  if (!rt || w <= 0 || h <= 0) {
    Log::Warning("SafeAreaAdjuster on " + gameObject().name() + ": no rectangle or no screen");
    return;
  }
  Anchors(Screen::safeArea(), w, h, left, right, top, bottom, rt->anchorMin, rt->anchorMax);
}

}  // namespace bh
