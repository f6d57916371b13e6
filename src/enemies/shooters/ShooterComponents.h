#pragma once

namespace bh {

/// Registers the shooters and their projectiles.
void RegisterShooterComponents();

}  // namespace bh
