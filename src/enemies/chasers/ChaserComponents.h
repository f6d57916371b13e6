#pragma once

namespace bh {

/// Registers the chasers, fliers and summoners.
void RegisterChaserComponents();

}  // namespace bh
