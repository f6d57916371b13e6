#pragma once

namespace bh {

/// Registers the melee attackers: the wind-up-and-strike family, the wolf's leap and the shield.
void RegisterMeleeComponents();

}  // namespace bh
