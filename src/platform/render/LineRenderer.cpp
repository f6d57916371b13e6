/*
 * Stores a line's points and hands them out in world space for drawing. The `positions` vector is
 * the only point storage, so the count follows its size, and a caller sets the count before
 * filling points by index. Writing a bad index warns, while reading one quietly gives the origin.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace bh {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& b) {
  b.Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("material", &LineRenderer::material)
      .Field("sortingLayer", &LineRenderer::sortingLayer)
      .Field("sortingOrder", &LineRenderer::sortingOrder);
}

// A negative count is raised to 0 before the cast, which would otherwise turn it into a huge size.
void LineRenderer::SetPositionCount(int n) { positions.resize(static_cast<std::size_t>(std::max(0, n)), Vec3(0, 0, 0)); }

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("LineRenderer.SetPosition: index " + std::to_string(index) + " outside 0.." +
                 std::to_string(positionCount() - 1));
    return;
  }
  positions[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0, 0, 0);
  return positions[static_cast<std::size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
  std::vector<Vec3> out;
  WorldPoints(out);
  return out;
}

void LineRenderer::WorldPoints(std::vector<Vec3>& out) const {
  // `out` must not be `positions` itself, since both branches overwrite it while reading the
  // points. Neither branch gives up its capacity, so a caller passing the same vector each frame
  // seldom allocates.
  if (useWorldSpace) {
    out.assign(positions.begin(), positions.end());
    return;
  }
  out.clear();
  for (const Vec3& p : positions) out.push_back(transform().TransformPoint(p));
}

}  // namespace bh
