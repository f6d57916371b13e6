#pragma once
// The cyber gunner's shot: straight along x (the defaults of ShooterBullet).
#include "enemies/shooters/ShooterBullet.h"

namespace bh {

class CyberBullet : public ShooterBullet {
 public:
  static void Reflect(TypeBuilder<CyberBullet>& b) { ReflectBullet(b); }
};

}  // namespace bh
