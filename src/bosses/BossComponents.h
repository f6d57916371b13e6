#pragma once

namespace bh {

/// Registers the fighting boss's component types.
void RegisterBossComponents();

}  // namespace bh
