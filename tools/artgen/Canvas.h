#pragma once
// An RGBA picture in straight-alpha floats, drawn with anti-aliased signed-distance shapes.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace bh::artgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  ///< 0..1, not premultiplied
};

/// Signed distance in pixels from a point to a shape's outline: negative inside.
using Sdf = std::function<float(float x, float y)>;
/// Colour of a fill at a pixel (flat colours ignore the position).
using Paint = std::function<Rgba(float x, float y)>;

class Canvas {
 public:
  Canvas(int width, int height);

  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] Rgba At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  /// Source-over blend of one pixel; `coverage` scales the source alpha.
  void Blend(int x, int y, Rgba c, float coverage);
  /// Fills where the distance is negative, with a one-pixel soft edge; `clip` limits the area.
  void Fill(const Sdf& shape, const Paint& paint, const Sdf* clip = nullptr);
  /// Draws a band of `width` pixels centred on the outline.
  void Stroke(const Sdf& shape, float width, Rgba colour, const Sdf* clip = nullptr);
  /// Draws another canvas on top at an offset (whole pixels).
  void Composite(const Canvas& src, int dx, int dy);
  /// The picture mirrored left to right.
  [[nodiscard]] Canvas MirroredX() const;

  /// 8-bit RGBA rows, top row first.
  [[nodiscard]] std::vector<std::uint8_t> ToRgba8() const;

 private:
  int width_, height_;
  std::vector<Rgba> pixels_;
};

// Distance functions in pixel coordinates (x right, y down).
[[nodiscard]] Sdf RectSdf(float x, float y, float w, float h, float radius);
[[nodiscard]] Sdf EllipseSdf(float cx, float cy, float rx, float ry);
[[nodiscard]] Sdf PolygonSdf(std::vector<std::array<float, 2>> points);
[[nodiscard]] Sdf SegmentSdf(float x0, float y0, float x1, float y1, float halfWidth);

}  // namespace bh::artgen
