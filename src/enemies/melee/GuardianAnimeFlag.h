#pragma once
// The guardian's animation cues: the laser's four-step sweep and the end of the attack.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class GuardianAttack;

class GuardianAnimeFlag : public Component {
 public:
  Ref<GuardianAttack> guardianAttack;  ///< on the root's child 0
  int setVecCount = 0;

  void Start() override;
  /// Clears the attack: the body hides again.
  void AttackEnd();
  /// Three calls aim the laser lower and lower, the fourth switches it off.
  void StartLaser();

  static void Reflect(TypeBuilder<GuardianAnimeFlag>& b);
};

}  // namespace bh
