#pragma once
// A magnet: ten seconds of coin pull.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class ItemAct_Magnet : public Component {
 public:
  static constexpr float ATTRACT_TIME = 10.0f;
  bool isGet = false;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<ItemAct_Magnet>& b);
};

}  // namespace bh
