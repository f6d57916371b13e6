/*
 * Registers a sprite's fields with the reflection builder and works out its world-space box. The
 * box is kept in mutable members, so bounds() stays const and skips the corner work while pose and
 * size hold.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace bh {

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& b) {
  b.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("material", &SpriteRenderer::material)
      .Field("sortingLayer", &SpriteRenderer::sortingLayer)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("size", &SpriteRenderer::size)
      .Field("textureOffset", &SpriteRenderer::textureOffset);
}

Bounds SpriteRenderer::bounds() const {
  // The axis-aligned box around the four transformed corners of the drawn quad.
  const Transform& t = transform();
  const std::uint64_t key = t.worldPoseStamp();
  // The size is compared beside the pose stamp because it belongs to the renderer, not to the
  // Transform.
  if (key == boundsKey_ && size == boundsSize_) return bounds_;
  const Vec2 h = size * 0.5f;
  const Vec3 corners[4] = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
  // Starting from a real corner keeps the world origin out of the box of a sprite that stands
  // elsewhere.
  Vec3 lo = t.TransformPoint(corners[0]), hi = lo;
  for (const Vec3& c : corners) {
    const Vec3 w = t.TransformPoint(c);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  Bounds b;
  b.center = (lo + hi) * 0.5f;
  b.size = hi - lo;
  boundsKey_ = key;
  boundsSize_ = size;
  bounds_ = b;
  return b;
}

}  // namespace bh
