#pragma once
// Frame time of the running world. Nothing scales time: stops and pauses are game flags.

namespace bh {

struct TimeState {
  static constexpr float FIXED_DELTA = 0.02f;
  /// Frames longer than this are cut to it (a stall never becomes one giant step).
  static constexpr float MAX_DELTA = 1.0f / 3.0f;
  float deltaTime = 0.0f;          ///< seconds of this frame (the fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0.0f;  ///< the frame time as given, before the cap
  float frameDelta = 0.0f;         ///< this frame's capped time, also inside FixedUpdate
  double time = 0.0;               ///< game seconds since the world started
  double fixedTime = 0.0;
  double realtimeSinceStartup = 0.0;
  long long frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0.0;
};

/// Static access to the current world's time, as the game code reads it.
namespace Time {
[[nodiscard]] float deltaTime();
[[nodiscard]] float unscaledDeltaTime();
[[nodiscard]] float fixedDeltaTime();
[[nodiscard]] float time();
[[nodiscard]] double timeAsDouble();
[[nodiscard]] long long frameCount();
}  // namespace Time

}  // namespace bh
