#pragma once
// One trigger field of the aura boss's arena ("LouisArea"): it knows whether the boss (the
// object carrying LouisTeleport) stands inside it.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class LouisAreaField : public Component {
 public:
  bool m_isInLouis = true;

  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  [[nodiscard]] bool inLouis() const noexcept { return m_isInLouis; }

  static void Reflect(TypeBuilder<LouisAreaField>& b) { b.Field("m_isInLouis", &LouisAreaField::m_isInLouis); }
};

}  // namespace bh
