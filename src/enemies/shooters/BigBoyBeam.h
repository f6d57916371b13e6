#pragma once
// The big gunner's beam: straight along x (the defaults of ShooterBullet).
#include "enemies/shooters/ShooterBullet.h"

namespace bh {

class BigBoyBeam : public ShooterBullet {
 public:
  static void Reflect(TypeBuilder<BigBoyBeam>& b) { ReflectBullet(b); }
};

}  // namespace bh
