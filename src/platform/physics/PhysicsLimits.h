#pragma once
// What Box2D can take, in one place. The scene loader refuses content beyond these limits
// (exit 2 with file and place); values that pass them at run time (a scale grown by code, a
// force applied every step) are clamped by the physics world with a warning, never handed
// to Box2D, whose assertions would end the program.
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace bh::PhysicsLimits {

/// Farthest a position may lie from the origin on either axis (world units). Floats keep
/// about 0.06 units of precision out there.
inline constexpr float MAX_COORDINATE = 1.0e6f;
/// Largest half size of a collider on either axis, scale included (world units): the mass
/// and inertia of a box (area times size squared) must stay finite in floats.
inline constexpr float MAX_HALF_EXTENT = 1.0e5f;
/// Largest scale factor or collider size content may give on an axis.
inline constexpr float MAX_SIZE = 2.0e5f;
/// Largest rotation content may give (degrees); beyond it a float has no whole degrees left.
inline constexpr float MAX_DEGREES = 1.0e6f;
/// Fastest a body may move (units per second) and the largest force or impulse on it.
inline constexpr float MAX_SPEED = 1.0e6f;
inline constexpr float MAX_FORCE = 1.0e9f;
/// Heaviest a body may be (with the inertia of a large box it must stay finite).
inline constexpr float MAX_MASS = 1.0e9f;
/// Largest multiple of the world's gravity a body may feel.
inline constexpr float MAX_GRAVITY_SCALE = 1.0e4f;

/// Content checks: empty when `v` fits, else the message for the error ("beyond ±1000000").
[[nodiscard]] std::string CheckCoordinate(double v);
[[nodiscard]] std::string CheckSize(double v);
[[nodiscard]] std::string CheckDegrees(double v);

/// Run-time clamps: `v` within ±limit (NaN becomes 0). When it had to change, a warning names
/// `what` and `path` (the first few times a world does so; then it says no more).
[[nodiscard]] float Clamp(float v, float limit, std::string_view what, std::string_view path);
[[nodiscard]] Vec2 Clamp(const Vec2& v, float limit, std::string_view what, std::string_view path);
/// A vector no longer than `limit` (direction kept; non-finite becomes zero).
[[nodiscard]] Vec2 ClampLength(const Vec2& v, float limit, std::string_view what, std::string_view path);
/// Clamp warnings said so far (tests).
[[nodiscard]] int WarningCount() noexcept;

}  // namespace bh::PhysicsLimits
