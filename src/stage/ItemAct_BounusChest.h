#pragma once
// The bonus stage's goal: a chest that opens only after 500 coins (or a score threshold)
// and then ends the stage as a clear.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/SpriteRenderer.h"

namespace bh {

class ItemAct_BounusChest : public Component {
 public:
  static constexpr int BONUS_STAGE_CLEAR_COIN_NUM = 500;
  static constexpr float ENEGY_DRAIN = 80.0f;  ///< per second once opened
  std::vector<MaterialRef> mt;  ///< looks once available: normal, stop
  bool destroy = false;
  int clearScore = 0;  ///< 0 selects the coin rule
  bool isAvailable = false;
  bool isOpen = false;

  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<ItemAct_BounusChest>& b);
};

}  // namespace bh
