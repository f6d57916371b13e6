/*
 * Declares a pickup whose trigger handler uses a flag to make sure it pays out once.
 */
#pragma once
// A gem: one gem.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class ItemAct_Gem : public Component {
 public:
  TemplateRef effect;
  bool isGet = false;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<ItemAct_Gem>& b);
};

}  // namespace bh
