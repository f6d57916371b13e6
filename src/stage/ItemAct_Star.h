#pragma once
// A star: five seconds of invincibility and full energy (nothing in easy mode).
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class ItemAct_Star : public Component {
 public:
  static constexpr float STAR_TIME = 5.0f;
  TemplateRef effect;
  bool isGet = false;
  void OnTriggerEnter2D(Collider2D& other) override;
  static void Reflect(TypeBuilder<ItemAct_Star>& b);
};

}  // namespace bh
