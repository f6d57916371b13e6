#include "app/FramePacer.h"

namespace bh {

namespace {
// Presents that average under this share of the display period are not being paced.
constexpr double PACED_SHARE = 0.8;
}  // namespace

FramePacer::FramePacer(double displayHz, bool vsyncReported) noexcept
    : period_(1.0 / (displayHz > 0.0 ? displayHz : 60.0)), selfPaced_(!vsyncReported) {}

double FramePacer::FrameDone(double now) noexcept {
  if (!selfPaced_) {
    // Measure the reported vsync over the first frames.
    if (probeStart_ < 0.0) {
      probeStart_ = now;
      return 0.0;
    }
    if (probed_ < PROBE_FRAMES && ++probed_ == PROBE_FRAMES) {
      const double mean = (now - probeStart_) / static_cast<double>(PROBE_FRAMES);
      if (mean < PACED_SHARE * period_) selfPaced_ = true;
    }
    if (!selfPaced_) return 0.0;
  }
  // Frame starts on a fixed grid, so rounding in the waits does not add up; a late frame
  // starts the next at once and a new grid from there, rather than rushing to catch up.
  if (next_ < 0.0) next_ = now;
  next_ += period_;
  if (next_ < now) {
    next_ = now;
    return 0.0;
  }
  return next_ - now;
}

}  // namespace bh
