#pragma once
// A block of the maze bonus stage: it scatters four decorations at creation and turns into
// a coin (bonus stage 1) or simply disappears when the maze builder asks.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class BounusBlock : public Component {
 public:
  static constexpr int DECORATIONS = 4;

  std::vector<AssetRef> spImage;
  TemplateRef coin;

  void Start() override;
  void ChangeCoin();

  static void Reflect(TypeBuilder<BounusBlock>& b) {
    b.Field("spImage", &BounusBlock::spImage).Field("coin", &BounusBlock::coin).Operation("ChangeCoin", &BounusBlock::ChangeCoin);
  }
};

}  // namespace bh
