#pragma once
// The Mafia gunner's shot: straight along x (the defaults of ShooterBullet).
#include "enemies/shooters/ShooterBullet.h"

namespace bh {

class MafiaBullet : public ShooterBullet {
 public:
  static void Reflect(TypeBuilder<MafiaBullet>& b) { ReflectBullet(b); }
};

}  // namespace bh
