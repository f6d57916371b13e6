#pragma once
// Knock-back record on an enemy's attack collider: which way and how hard the character
// is pushed when it is hit.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class KnockBack : public Component {
 public:
  float power = 1.0f;  ///< multiplier of the character's Jump force
  bool isLeft = false;
  bool isRight = false;
  bool isSpecial = false;
  bool isAttack = true;

  static void Reflect(TypeBuilder<KnockBack>& b) {
    b.Field("power", &KnockBack::power)
        .Field("isLeft", &KnockBack::isLeft)
        .Field("isRight", &KnockBack::isRight)
        .Field("isSpecial", &KnockBack::isSpecial)
        .Field("isAttack", &KnockBack::isAttack);
  }
};

}  // namespace bh
