#pragma once
// A tile map's look: the game switches its material (e.g. "nomal" / "stop") and colour.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class TilemapRenderer : public Component {
 public:
  AssetRef tiles;  ///< the tile map's image or layout resource
  MaterialRef material;
  Color color = Color::White();
  Vec2 textureOffset{0, 0};
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  static void Reflect(TypeBuilder<TilemapRenderer>& b);
};

}  // namespace bh
