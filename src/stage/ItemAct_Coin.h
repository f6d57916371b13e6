#pragma once
// A coin: one coin (or one gem, if it turned into one at creation) for the all-coins mission.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class ItemAct_Coin : public Component {
 public:
  static constexpr float GEM_CHANCE_THRESHOLD = 0.9965f;  ///< a draw above it turns the coin into a gem
  TemplateRef effect;
  bool gemSwitch = false;
  AssetRef gem;  ///< sprite shown once it is a gem
  bool isGem = false;
  bool isGet = false;

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<ItemAct_Coin>& b);
};

}  // namespace bh
