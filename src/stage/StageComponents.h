#pragma once

namespace bh {

/// Registers the stage runtime's component types under their game names.
void RegisterStageComponents();

}  // namespace bh
