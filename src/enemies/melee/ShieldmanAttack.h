#pragma once
// The shieldman's sword: no attack starts on entry while its own stop is set, none on
// staying while the shield is up, and a wind-up that ends under the shield strikes nothing.
#include "enemies/melee/WindUpStrike.h"

namespace bh {

class AttackShield;

class ShieldmanAttack : public WindUpStrike {
 public:
  Ref<AttackShield> attackShield;
  bool attackStop = false;  ///< set while the shield is up

  void Start() override;
  void SetShildmanAttackStop(bool s) { attackStop = s; }

  static void Reflect(TypeBuilder<ShieldmanAttack>& b);

 protected:
  [[nodiscard]] bool MayStart(bool entering) const override;
  [[nodiscard]] bool MayStrike() const override;

 private:
  [[nodiscard]] bool ShieldUp() const;
};

}  // namespace bh
