#pragma once
// A chest: one of three rewards at random (star, barrier, coins); at creation it may be
// swapped for a risky chest.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class ItemAct_Chest : public Component {
 public:
  static constexpr float STAR_TIME = 5.0f;
  int Rare = 0;
  int coinBounus = 0;
  int gemBounus = 0;
  TemplateRef starEffect, barrierEffect, coinEffect;
  int chestChangeRate = 0;  ///< percent
  TemplateRef highRiskChestTemplate;
  bool destroy = false;
  bool isOpen = false;
  int item = 0;  ///< the drawn outcome, 0 before opening

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<ItemAct_Chest>& b);
};

}  // namespace bh
