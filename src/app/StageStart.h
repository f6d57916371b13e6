#pragma once
// The start state of a stage run: taken from the world as the stage's first frame begins,
// and put back into a fresh world before the same stage's scene loads for a re-run.
#include "app/StageStartState.h"

namespace bh {

class World;

/// What the stage run beginning in `world` now starts with (before its first frame).
[[nodiscard]] StageStartState CaptureStageStart(World& world);
/// After the direct-run preparation and before the stage scene loads: the chapter and
/// stage, the player record's mode and readied items, the clock and the random draws as the
/// recorded run had them.
void RestoreStageStart(World& world, const StageStartState& start);

}  // namespace bh
