#pragma once

namespace bh {

/// Registers the enemy act components and the two enemy projectiles.
void RegisterEnemyActComponents();

}  // namespace bh
