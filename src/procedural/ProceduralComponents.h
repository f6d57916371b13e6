#pragma once

namespace bh {
/// Registers the procedural stage components (tower generator, tiles, back layer).
void RegisterProceduralComponents();
}  // namespace bh
