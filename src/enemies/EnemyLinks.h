#pragma once
// How enemy components reach the stage root's run state, score and mission tracker.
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
/// Adds points to the stage score's `otherBouns`; a missing score counter is logged once per call site.
void AddOtherBouns(Component* scoreManager, int points);
/// Adds `delta` to an int field of a component of another subsystem; false when missing.
bool AddIntField(Component* c, const char* field, int delta);

}  // namespace enemy
}  // namespace bh
