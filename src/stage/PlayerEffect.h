#pragma once
// An effect object that removes itself once its animation sets `destroy`.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class PlayerEffect : public Component {
 public:
  bool destroy = false;
  void Update() override;
  static void Reflect(TypeBuilder<PlayerEffect>& b);
};

}  // namespace bh
