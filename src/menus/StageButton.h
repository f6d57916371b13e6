#pragma once
// A picture of the chapter map drawn with its lettering in the player's language: the
// Japanese or the English sprite when the map starts, the scene's picture otherwise.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Widgets.h"

namespace bh {

class StageButton : public Component {
 public:
  Ref<Image> stageImage;
  AssetRef stageSpriteJa, stageSpriteEn;

  void Start() override;

  static void Reflect(TypeBuilder<StageButton>& b) {
    b.Field("stageImage", &StageButton::stageImage)
        .Field("stageSpriteJa", &StageButton::stageSpriteJa)
        .Field("stageSpriteEn", &StageButton::stageSpriteEn);
  }
};

}  // namespace bh
