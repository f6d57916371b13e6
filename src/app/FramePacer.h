#pragma once
// Desktop frame pacing. Where the renderer's vsync really paces presents, frames come no
// faster than the display rate and the pacer waits for nothing. SDL may report vsync that
// does not hold (the software renderer, virtual displays): then frames come back far faster
// than the display rate, and the pacer holds the game at that rate itself.
#include <cstddef>

namespace bh {

class FramePacer {
 public:
  /// `displayHz` <= 0 means unknown (60 is assumed); `vsyncReported` is what SDL says.
  FramePacer(double displayHz, bool vsyncReported) noexcept;

  /// Called once a frame with the steady clock in seconds, after the frame was presented;
  /// returns how long to wait before starting the next frame (seconds, >= 0).
  [[nodiscard]] double FrameDone(double now) noexcept;

  [[nodiscard]] bool selfPaced() const noexcept { return selfPaced_; }
  [[nodiscard]] double period() const noexcept { return period_; }

  /// Frames measured before trusting a reported vsync.
  static constexpr std::size_t PROBE_FRAMES = 30;

 private:
  double period_;
  bool selfPaced_;
  std::size_t probed_ = 0;
  double probeStart_ = -1.0;
  double next_ = -1.0;  // when the next frame may start, self-paced
};

}  // namespace bh
