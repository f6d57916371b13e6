/*
 * Lists the tile map fields that reflection can reach by name; the code does no drawing and keeps
 * no state of its own.
 */
#include "platform/render/TilemapRenderer.h"

namespace bh {

void TilemapRenderer::Reflect(TypeBuilder<TilemapRenderer>& b) {
  b.Field("tiles", &TilemapRenderer::tiles)
      .Field("material", &TilemapRenderer::material)
      .Field("color", &TilemapRenderer::color)
      .Field("textureOffset", &TilemapRenderer::textureOffset)
      .Field("sortingLayer", &TilemapRenderer::sortingLayer)
      .Field("sortingOrder", &TilemapRenderer::sortingOrder);
}

}  // namespace bh
