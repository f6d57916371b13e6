#pragma once
// Vector types and the scalar helpers the game code uses everywhere.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace bh {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

/// RGBA, each channel in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

[[nodiscard]] inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
[[nodiscard]] inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
[[nodiscard]] inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
[[nodiscard]] inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.0f);
}
[[nodiscard]] inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + Sign(target - cur) * maxDelta;
}
/// Wraps t into [0, length).
[[nodiscard]] inline float Repeat(float t, float length) {
  float r = t - std::floor(t / length) * length;
  return r >= length ? 0.0f : r;
}
/// Shortest signed difference between two angles in degrees.
[[nodiscard]] inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
[[nodiscard]] inline float NormalizeAngle(float deg) { return Repeat(deg, 360.0f); }
}  // namespace Mathf

[[nodiscard]] inline Vec2 ToVec2(const Vec3& v) { return {v.x, v.y}; }
[[nodiscard]] inline Vec3 ToVec3(const Vec2& v, float z = 0.0f) { return {v.x, v.y, z}; }

/// Rotation from Euler degrees applied z, then x, then y (the convention of our scene files).
[[nodiscard]] Quat QuatFromEuler(const Vec3& eulerDeg);
/// Euler degrees (each in [0, 360)) of a rotation, inverse of QuatFromEuler.
[[nodiscard]] Vec3 EulerFromQuat(const Quat& q);

}  // namespace bh
