#pragma once
// The current world's screen: size in pixels, resolution and the safe area (the part not
// covered by notches and rounded corners).
#include "platform/ui/RectTransform.h"

namespace bh {

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;  ///< Hz
};

namespace Screen {
[[nodiscard]] int width();
[[nodiscard]] int height();
[[nodiscard]] Resolution currentResolution();
/// Pixels, origin bottom-left; the whole screen unless a backend or test set one.
[[nodiscard]] Rect safeArea();
void SetSafeArea(const Rect& r);
/// Sets the screen size; a safe area that no longer fits is reset to the whole screen.
void SetSize(int w, int h);
}  // namespace Screen

}  // namespace bh
