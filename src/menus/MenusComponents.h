#pragma once

namespace bh {

/// Registers the menu and stage-window component types under their game names.
void RegisterMenusComponents();

}  // namespace bh
