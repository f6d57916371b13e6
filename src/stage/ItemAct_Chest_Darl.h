#pragma once
// A risky chest: a magnet, gems, a full barrier, or a bomb.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class ItemAct_Chest_Darl : public Component {
 public:
  static constexpr float ATTRACT_TIME = 10.0f;
  static constexpr float BOMB_RISE = 0.6f;
  int gemBounus = 0;
  TemplateRef barrierEffect, gemEffect, bomEffect;
  bool destroy = false;
  bool isOpen = false;
  int item = 0;

  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<ItemAct_Chest_Darl>& b);
};

}  // namespace bh
