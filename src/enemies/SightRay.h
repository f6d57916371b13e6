#pragma once
// The sight ray of the chasing and leaping kinds: every hit along the ray in order of
// distance; ground blocks the view, the player's layer is seen.
#include "platform/core/Math.h"
#include "platform/core/fwd.h"

namespace bh {

class PlayerCondition;

namespace sight {

/// True when a hit on `playerLayer` comes before any hit on `groundLayer`.
[[nodiscard]] bool SeesPlayer(const Vec2& origin, const Vec2& direction, float length, int mask, int groundLayer,
                              int playerLayer);
/// -1 when the object's sprite is mirrored, else +1.
[[nodiscard]] float Facing(const GameObject& g);
/// The time stop of the stage the enemy belongs to (false without a run state).
[[nodiscard]] bool TimeStop(const PlayerCondition* pc);
/// The named bool on the object's animator, when it has that parameter.
void SetAnimBool(GameObject& g, const char* name, bool v);

}  // namespace sight
}  // namespace bh
