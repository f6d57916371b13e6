#pragma once
// A ground or back tile that shows the sprite fitting its neighbours (ids 0 … 12).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Shared.h"

namespace bh {

class AutoTileRender : public Component {
 public:
  static constexpr int TILE_COUNT = 13;

  Shared<std::vector<AssetRef>> tile;  ///< the 13 sprites, by id (one list per tile type)
  int groundID = 0;                    ///< cell index the tile was shaped for
  int tileID = 0;                      ///< sprite id in use
  bool isBack = false;

  /// Shows tile[tileID] on the sprite renderer; id 0 on a ground tile removes its first child.
  void Render();

  static void Reflect(TypeBuilder<AutoTileRender>& b);
};

}  // namespace bh
