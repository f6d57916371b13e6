#pragma once

namespace bh {

/// Registers the player's component types (run state, character, flight, knobs, probes).
void RegisterPlayerComponents();

}  // namespace bh
