#pragma once
// How enemy components reach the stage root's run state.
#include "platform/core/fwd.h"

namespace bh {

class PlayerCondition;

namespace enemy {

/// The run state on `g`, or nullptr.
[[nodiscard]] PlayerCondition* ConditionOn(const GameObject* g);
/// Aiming, flying or paused: enemies advance nothing.
[[nodiscard]] bool IsTimeStop(const PlayerCondition* pc) noexcept;
/// Aiming or flying (the pause excluded).
[[nodiscard]] bool IsAimOrFly(const PlayerCondition* pc) noexcept;

}  // namespace enemy
}  // namespace bh
