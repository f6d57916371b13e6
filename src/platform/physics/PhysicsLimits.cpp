/*
 * Guards the numbers physics is given, in two ways. The Check functions share one test and return
 * a message, changing nothing; the clamps return a usable value and pass through one warning
 * routine, whose counter is shared by the whole process.
 */
#include "platform/physics/PhysicsLimits.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"

namespace bh::PhysicsLimits {

namespace {
// A value clamped every step would flood the log: the first few say where, then one line
// says that more are not reported.
constexpr int REPORTED_CLAMPS = 8;
// Keeps counting after the log goes quiet, so WarningCount can exceed the number of lines written.
int clamps = 0;

std::string Limit(float limit) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(limit));
  return buf;
}

std::string Check(double v, float limit, const char* unit) {
  // Tested first because NaN compares false with everything and would pass the range test below.
  if (!std::isfinite(v)) return "not a finite number";
  if (std::fabs(v) > limit) return std::string("beyond what physics can take (at most ±") + Limit(limit) + " " + unit + ")";
  return {};
}

void Warn(std::string_view what, std::string_view path, float limit) {
  ++clamps;
  if (clamps <= REPORTED_CLAMPS)
    Log::Warning("physics: " + std::string(what) + " of \"" + std::string(path) + "\" is beyond ±" + Limit(limit) +
                 " or not finite; clamped");
  // The eighth clamp writes its own warning and then this closing line.
  if (clamps == REPORTED_CLAMPS) Log::Warning("physics: further clamped values are not reported");
}
}  // namespace

std::string CheckCoordinate(double v) { return Check(v, MAX_COORDINATE, "world units"); }
std::string CheckSize(double v) { return Check(v, MAX_SIZE, "on an axis"); }
std::string CheckDegrees(double v) { return Check(v, MAX_DEGREES, "degrees"); }

float Clamp(float v, float limit, std::string_view what, std::string_view path) {
  if (std::isfinite(v) && std::fabs(v) <= limit) return v;
  Warn(what, path, limit);
  if (std::isnan(v)) return 0.0f;
  // Infinity lands here too and keeps its sign.
  return v > 0 ? limit : -limit;
}

Vec2 Clamp(const Vec2& v, float limit, std::string_view what, std::string_view path) {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= limit && std::fabs(v.y) <= limit) return v;
  Warn(what, path, limit);
  // Each axis is limited alone, so the direction may turn: (2e6, 5) at limit 1e6 gives (1e6, 5).
  auto one = [limit](float x) { return std::isnan(x) ? 0.0f : x > limit ? limit : x < -limit ? -limit : x; };
  return {one(v.x), one(v.y)};
}

Vec2 ClampLength(const Vec2& v, float limit, std::string_view what, std::string_view path) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
    Warn(what, path, limit);
    return {0, 0};
  }
  const double len = std::hypot(static_cast<double>(v.x), static_cast<double>(v.y));
  if (len <= limit) return v;
  Warn(what, path, limit);
  // Both axes shrink by one factor: (3e6, 4e6) at limit 1e6 has length 5e6, so k = 0.2 gives (6e5,
  // 8e5).
  const double k = limit / len;
  return {static_cast<float>(v.x * k), static_cast<float>(v.y * k)};
}

int WarningCount() noexcept { return clamps; }

}  // namespace bh::PhysicsLimits
