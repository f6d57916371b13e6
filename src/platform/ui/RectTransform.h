#pragma once
// A UI rectangle in canvas units of the portrait reference resolution (1080 x 1920).
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  ///< x, y: bottom-left corner
  [[nodiscard]] bool Contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  [[nodiscard]] Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  /// Rectangle in canvas units, from its parents' rectangles.
  [[nodiscard]] Rect CanvasRect() const;
  /// Rectangle in screen pixels (origin bottom-left).
  [[nodiscard]] Rect ScreenRect() const;
  /// Size in canvas units.
  [[nodiscard]] Vec2 size() const { Rect r = CanvasRect(); return {r.width, r.height}; }

  /// Adds "screenRect": [x, y, width, height] in screen pixels.
  void DumpExtra(nlohmann::json& out) const override;

  static void Reflect(TypeBuilder<RectTransform>& b) {
    b.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
  }
};

}  // namespace bh
