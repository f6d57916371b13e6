#include "app/FramePacer.h"

#include <gtest/gtest.h>

namespace bh::test {

namespace {
/// Runs frames that each take `cost` seconds when nothing waits and `present` seconds of
/// blocking in the present (a working vsync blocks until the display's next refresh);
/// returns the mean frame interval after the probe.
double MeanInterval(FramePacer& pacer, double cost, double present, int frames = 120) {
  double now = 0.0, firstAfterProbe = -1.0;
  int counted = 0;
  for (int f = 0; f < frames; ++f) {
    now += cost + present;
    now += pacer.FrameDone(now);
    if (f == static_cast<int>(FramePacer::PROBE_FRAMES) + 1) firstAfterProbe = now;
    if (firstAfterProbe >= 0 && now > firstAfterProbe) ++counted;
  }
  return (now - firstAfterProbe) / counted;
}
}  // namespace

TEST(FramePacer, HoldsTheDisplayRateWhenVsyncIsMissingOrDoesNotPace) {
  struct Case {
    const char* what;
    bool vsyncReported;
    double present;  // seconds a present blocks
    bool selfPaced;
    double interval;
  };
  const double p = 1.0 / 60.0;
  for (const Case& c : {Case{"no vsync", false, 0.0, true, p},
                        Case{"vsync reported but presents return at once", true, 0.0, true, p},
                        Case{"vsync that paces", true, p - 0.004, false, p}}) {
    FramePacer pacer(60.0, c.vsyncReported);
    EXPECT_NEAR(MeanInterval(pacer, 0.004, c.present), c.interval, 1e-6) << c.what;
    EXPECT_EQ(pacer.selfPaced(), c.selfPaced) << c.what;
  }
}

TEST(FramePacer, ALateFrameStartsTheNextAtOnceWithoutCatchingUp) {
  FramePacer pacer(50.0, false);
  EXPECT_NEAR(pacer.FrameDone(0.0), 0.02, 1e-9);
  EXPECT_EQ(pacer.FrameDone(0.1), 0.0) << "late: no wait";
  EXPECT_NEAR(pacer.FrameDone(0.105), 0.015, 1e-9) << "the grid restarts at the late frame";
  EXPECT_NEAR(FramePacer(0.0, false).period(), 1.0 / 60.0, 1e-12) << "an unknown rate counts as 60 Hz";
}

}  // namespace bh::test
