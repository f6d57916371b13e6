#pragma once
// A barrier: one more barrier, at most four.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class ItemAct_Barrier : public Component {
 public:
  static constexpr int MAX_HEALTH = 4;
  TemplateRef effect;
  bool isGet = false;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<ItemAct_Barrier>& b);
};

}  // namespace bh
