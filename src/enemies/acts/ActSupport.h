#pragma once
// What the act components share: the stage root's run state, the enemy's hit points, the
// probes, the facing and the animation flags.
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/fwd.h"

namespace bh {

class Animator;
class PlayerCondition;

namespace acts {

inline constexpr int GROUND_MASK = 128;  // layer 7
inline constexpr int PLAYER_MASK = 256;  // layer 8

/// The run state on the object named "GameManager" (the projectiles' way).
[[nodiscard]] PlayerCondition* GameManagerCondition(World& world);
/// `EnemyStatus.nowhp` of the enemy; `fallback` (and a logged error, once) when it has none.
[[nodiscard]] float NowHp(const GameObject& enemy, float fallback = 1.0f);
/// The first collider hit, or nullptr. A zero direction reports the collider containing `origin`.
[[nodiscard]] Collider2D* Probe(const Vec2& origin, const Vec2& direction, float length, int mask);
/// Probe's object carries `tag`.
[[nodiscard]] bool HasTag(const Collider2D* c, std::string_view tag);
/// Mirrors the object's sprite while `faceLeft`.
void FaceLeft(GameObject& g, bool faceLeft);
/// Sets an animation bool when the object has an animator with that parameter.
void SetAnimBool(Animator* a, std::string_view name, bool v);
/// -1, 0 or +1.
[[nodiscard]] inline float Sign(float v) noexcept { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

}  // namespace acts
}  // namespace bh
