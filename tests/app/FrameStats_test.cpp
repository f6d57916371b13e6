#include "app/FrameStats.h"

#include <gtest/gtest.h>

namespace bh {
namespace {

TEST(FrameStats, MeanAndNearestRankP99OverAllAndTheRecentFrames) {
  struct Case {
    std::vector<double> ms;
    double p99;
  } cases[] = {
      {{}, 0.0},
      {{7.0}, 7.0},
      {{3.0, 1.0, 2.0}, 3.0},  // rank ceil(2.97) = 3: the largest of three
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Percentile99Ms([&] {
                                std::vector<double> s;
                                for (double m : c.ms) s.push_back(m / 1e3);
                                return s;
                              }()),
                                               c.p99);

  // 200 frames of 1..200 ms: rank ceil(198) = 198, so the two slowest lie above the p99.
  FrameStats stats;
  for (int i = 200; i >= 1; --i) stats.Record(i / 1e3, 10);
  EXPECT_EQ(stats.frames(), 200u);
  EXPECT_NEAR(stats.p99Ms(), 198.0, 1e-9);
  EXPECT_NEAR(stats.meanMs(), 100.5, 1e-9);
  EXPECT_DOUBLE_EQ(stats.drawItemsPerFrame(), 10.0);
  // The last 100 recorded are 100..1 ms: p99 rank 99 is 99 ms.
  const FrameStats::Window recent = stats.Recent(100);
  EXPECT_NEAR(recent.meanMs, 50.5, 1e-9);
  EXPECT_NEAR(recent.p99Ms, 99.0, 1e-9);
  EXPECT_NEAR(stats.Recent(1000).meanMs, 100.5, 1e-9) << "a window longer than the run is the run";
  EXPECT_EQ(FrameStats().Recent(10).p99Ms, 0.0);
}

}  // namespace
}  // namespace bh
