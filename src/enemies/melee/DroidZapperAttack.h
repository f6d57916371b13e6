#pragma once
// The droid's zap: stands by moveStop (the patrol goes on reading its own flags) and, on a
// wall (detector turned 90 or 270 degrees), picks its side by y.
#include "enemies/melee/WindUpStrike.h"

namespace bh {

class DroidZapperAttack : public WindUpStrike {
 public:
  static void Reflect(TypeBuilder<DroidZapperAttack>& b) { ReflectStrike(b); }

 protected:
  void Hold(bool on) override;
  [[nodiscard]] int DirectionTo(const Vec2& point) const override;
};

}  // namespace bh
