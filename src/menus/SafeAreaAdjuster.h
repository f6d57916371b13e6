#pragma once
// Fits a page's rectangle to the screen's safe area (the part not under a notch or rounded
// corners) on the edges its flags name; the others stay at the full screen.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

namespace bh {

class SafeAreaAdjuster : public Component {
 public:
  bool left = true, right = true, top = true, bottom = true;

  void Start() override;
  /// The anchors for a safe area (pixels, origin bottom-left) on a screen of w x h pixels.
  static void Anchors(const Rect& safe, float w, float h, bool left, bool right, bool top, bool bottom, Vec2& min,
                      Vec2& max);

  static void Reflect(TypeBuilder<SafeAreaAdjuster>& b) {
    b.Field("left", &SafeAreaAdjuster::left)
        .Field("right", &SafeAreaAdjuster::right)
        .Field("top", &SafeAreaAdjuster::top)
        .Field("bottom", &SafeAreaAdjuster::bottom);
  }
};

}  // namespace bh
