/*
 * Checks that Euler angles survive a trip through a quaternion and come back within one turn, and
 * that the seeded random source repeats its run and keeps its bounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace bh::test {

TEST(Euler, RoundTripsAndReadsBackInZeroTo360) {
  const Vec3 cases[] = {{0, 0, 0}, {0, 0, 90}, {0, 0, 270}, {0, 180, 0}, {30, 45, 60}, {0, 0, -90}, {10, 200, 350}};
  for (const Vec3& e : cases) {
    const Quat q = QuatFromEuler(e);
    const Vec3 back = EulerFromQuat(q);
    const Quat q2 = QuatFromEuler(back);
    // Rotations are compared, not angles, since several triples give one rotation; q and -q are
    // also the same rotation, hence fabs.
    EXPECT_NEAR(std::fabs(glm::dot(q, q2)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  EXPECT_NEAR(EulerFromQuat(QuatFromEuler({0, 0, -90})).z, 270.0f, 1e-3f);
}

TEST(RandomSource, BoundsAndDeterminism) {
  RandomSource a(42), b(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = a.Range(3, 7);
    EXPECT_EQ(v, b.Range(3, 7));
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 7);
    seen.insert(v);
    // b must make each draw that a makes, in the same order, or the two runs part.
    const float f = a.Range(2.0f, -1.0f);
    EXPECT_EQ(f, b.Range(2.0f, -1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 2.0f);
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(a.Range(5, 5), 5);
  // Reversed integer bounds: (b, a].
  for (int i = 0; i < 200; ++i) {
    const int v = a.Range(7, 3);
    EXPECT_GT(v, 3);
    EXPECT_LE(v, 7);
  }
  RandomSource c(43);
  // Two unrelated runs over 1000 values agree about 0.1 times in 100 draws.
  int same = 0;
  RandomSource d(42);
  for (int i = 0; i < 100; ++i) same += c.Range(0, 1000) == d.Range(0, 1000);
  EXPECT_LT(same, 5) << "another seed gives another run";
}

}  // namespace bh::test
