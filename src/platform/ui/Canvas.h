#pragma once
// The root of a UI tree: scales the portrait reference resolution onto the screen.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  /// 0 matches the screen width, 1 the height (log-interpolated between).
  float matchWidthOrHeight = 0.0f;
  int sortingOrder = 0;

  /// Screen pixels per canvas unit.
  [[nodiscard]] float scaleFactor() const;
  /// Canvas size in canvas units for the current screen.
  [[nodiscard]] Vec2 canvasSize() const;
  [[nodiscard]] Vec2 ScreenToCanvas(const Vec2& screen) const;
  [[nodiscard]] Vec2 CanvasToScreen(const Vec2& canvas) const;

  static void Reflect(TypeBuilder<Canvas>& b) {
    b.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
  }
};

}  // namespace bh
