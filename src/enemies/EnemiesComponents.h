#pragma once

namespace bh {

/// Registers the shared enemy components.
void RegisterEnemiesComponents();

}  // namespace bh
