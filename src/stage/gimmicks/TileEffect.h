#pragma once
// The stop look of a tile map; the run state comes from the scene-set stage root.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class PlayerCondition;
class TilemapRenderer;

class TileEffect : public Component {
 public:
  Ref<GameObject> gameManager;
  MaterialRef nomal, stop;

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<TileEffect>& b) {
    b.Field("gameManager", &TileEffect::gameManager).Field("nomal", &TileEffect::nomal).Field("stop", &TileEffect::stop);
  }

 private:
  Ref<TilemapRenderer> tiles_;
  Ref<PlayerCondition> pc_;
};

}  // namespace bh
