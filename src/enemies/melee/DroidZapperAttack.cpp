/*
 * Adapts the wind-up strike to an enemy that can stand on walls as well as floors.
 */
#include "enemies/melee/DroidZapperAttack.h"

#include "enemies/EnemyMove.h"
#include "platform/core/GameObject.h"

namespace bh {

void DroidZapperAttack::Hold(bool on) {
  if (EnemyMove* m = enemyMove.get()) m->moveStop = on;
}

int DroidZapperAttack::DirectionTo(const Vec2& point) const {
  // On a wall 1 means the point is higher; a point at equal height gives -1.
  if (EnemyMove::IsVerticalRotation(transform().eulerAngles().z)) return DetectorPos().y < point.y ? 1 : -1;
  return WindUpStrike::DirectionTo(point);
}

}  // namespace bh
