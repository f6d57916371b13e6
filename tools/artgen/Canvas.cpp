/*
 * Draws anti-aliased shapes into a picture of float colours. The shape functions return closures
 * that give a signed distance; Fill and Stroke sample them at pixel centres and turn the distance
 * into coverage. Covered pixels go through Blend, as those of Composite do, so a later call lies
 * on top of earlier ones. ToRgba8 rounds to bytes at the very end, which keeps rounding errors
 * from adding up over many layers.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace bh::artgen {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Coverage of a pixel by the inside of a distance field, with a one-pixel ramp.
float Coverage(float d) { return Clamp01(0.5f - d); }
}  // namespace

// The cast comes before the product, so it is computed in size_t and not in int. Pixels start
// fully transparent.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
  // Lets shapes and composited pictures hang over the edge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float sa = Clamp01(c.a * coverage);
  if (sa <= 0) return;
  Rgba& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
  // Colours are not premultiplied, so the mix is divided by the new alpha. Half-opaque red on
  // opaque blue gives 0.5 red, 0.5 blue, alpha 1. On an empty pixel the source colour stays as it
  // is, without a dark fringe.
  const float outA = sa + d.a * (1 - sa);
  if (outA <= 0) return;
  auto mix = [&](float s, float dst) { return (s * sa + dst * d.a * (1 - sa)) / outA; };
  d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA};
}

void Canvas::Fill(const Sdf& shape, const Paint& paint, const Sdf* clip) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // Coverage is 1 from half a pixel inside, 0.5 on the outline and 0 from half a pixel
      // outside.
      float cov = Coverage(shape(px, py));
      if (clip && cov > 0) cov *= Coverage((*clip)(px, py));
      if (cov > 0) Blend(x, y, paint(px, py), cov);
    }
  }
}

void Canvas::Stroke(const Sdf& shape, float width, Rgba colour, const Sdf* clip) {
  const float half = width * 0.5f;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // Folding the distance makes a band on both sides of the outline. For width 4, a distance of
      // 1 is covered, 2 is half covered and 3 is empty.
      float cov = Coverage(std::fabs(shape(px, py)) - half);
      if (clip && cov > 0) cov *= Coverage((*clip)(px, py));
      if (cov > 0) Blend(x, y, colour, cov);
    }
  }
}

void Canvas::Composite(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.height_; ++y)
    for (int x = 0; x < src.width_; ++x) Blend(x + dx, y + dy, src.At(x, y), 1.0f);
}

Canvas Canvas::MirroredX() const {
  Canvas out(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.pixels_[static_cast<std::size_t>(y) * width_ + x] = At(width_ - 1 - x, y);
  return out;
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size() * 4);
  // Clamped before rounding, since a value past 1 would wrap around in a byte. 0.5 becomes 127.5
  // and rounds to 128.
  auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  for (const Rgba& p : pixels_) {
    out.push_back(q(p.r));
    out.push_back(q(p.g));
    out.push_back(q(p.b));
    out.push_back(q(p.a));
  }
  return out;
}

Sdf RectSdf(float x, float y, float w, float h, float radius) {
  const float cx = x + w * 0.5f, cy = y + h * 0.5f;
  // The radius is cut to half the shorter side: a 10x4 rectangle with radius 5 gets 2 and has
  // round ends.
  const float r = std::min({radius, w * 0.5f, h * 0.5f});
  const float hx = w * 0.5f - r, hy = h * 0.5f - r;
  return [=](float px, float py) {
    // Offsets from an inner rectangle shrunk by r. Past its corner the straight-line distance
    // counts, inside it the nearer side; subtracting r then rounds the corners.
    const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}

Sdf EllipseSdf(float cx, float cy, float rx, float ry) {
  // Distance scaled by the gradient length: exact for circles, close enough for ellipses
  // to give a one-pixel edge.
  return [=](float px, float py) {
    const float ux = (px - cx) / rx, uy = (py - cy) / ry;
    const float k = std::sqrt(ux * ux + uy * uy);
    const float gx = ux / rx, gy = uy / ry;
    const float g = std::sqrt(gx * gx + gy * gy);
    // The gradient vanishes at the centre, where the division below would be 0 / 0.
    if (g < 1e-6f) return -std::min(rx, ry);
    // For radius 10 at distance 15: k = 1.5, g = 0.15, and 0.5 * 1.5 / 0.15 = 5.
    return (k - 1.0f) * k / g;
  };
}

Sdf PolygonSdf(std::vector<std::array<float, 2>> pts) {
  return [pts = std::move(pts)](float px, float py) {
    // Holds squared distances, so one root at the end is enough. With no points it stays huge, and
    // nothing is drawn.
    float best = 1e30f;
    bool inside = false;
    const std::size_t n = pts.size();
    // j trails i and starts at the last point, which closes the outline.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const auto& a = pts[j];
      const auto& b = pts[i];
      const float ex = b[0] - a[0], ey = b[1] - a[1];
      const float wx = px - a[0], wy = py - a[1];
      const float len2 = ex * ex + ey * ey;
      const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
      const float dx = wx - ex * t, dy = wy - ey * t;
      best = std::min(best, dx * dx + dy * dy);
      // Counts edges crossed by a ray to one side; an odd count is inside, whichever way the
      // points run. The uneven comparison counts a shared corner once and skips level edges, so ey
      // is not zero in the division.
      if ((a[1] > py) != (b[1] > py) && px < a[0] + (py - a[1]) * ex / ey) inside = !inside;
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
  };
}

Sdf SegmentSdf(float x0, float y0, float x1, float y1, float halfWidth) {
  return [=](float px, float py) {
    const float ex = x1 - x0, ey = y1 - y0;
    const float wx = px - x0, wy = py - y0;
    const float len2 = ex * ex + ey * ey;
    // Clamping to the ends gives round caps. A segment of no length becomes a disc.
    const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    const float dx = wx - ex * t, dy = wy - ey * t;
    return std::sqrt(dx * dx + dy * dy) - halfWidth;
  };
}

}  // namespace bh::artgen
