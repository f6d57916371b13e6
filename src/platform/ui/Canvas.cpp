/*
 * Derives one scale from the screen and reference sizes, and converts between pixels and canvas
 * units by multiplying or dividing by it.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/World.h"

namespace bh {

namespace {
Vec2 ScreenSizeOf(const Canvas& c) {
  if (!c.gameObject().hasWorld()) return c.referenceResolution;
  const World& w = c.gameObject().world();
  return {static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight())};
}
}  // namespace

float Canvas::scaleFactor() const {
  Vec2 screen = ScreenSizeOf(*this);
  // A zero or negative size would break the divisions and logarithms below, so it falls back to
  // scale 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // Interpolating in log space keeps a screen twice as wide and half as tall at scale 1.
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  // With reference 1080x1920 and screen 2160x1920, logW is 1 and logH is 0: match 0 gives 2, 0.5
  // about 1.41, and 1 gives 1.
  float m = Mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::canvasSize() const { return ScreenSizeOf(*this) / scaleFactor(); }

Vec2 Canvas::ScreenToCanvas(const Vec2& screen) const { return screen / scaleFactor(); }

Vec2 Canvas::CanvasToScreen(const Vec2& canvas) const { return canvas * scaleFactor(); }

}  // namespace bh
