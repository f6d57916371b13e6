/*
 * Pins down how physics copes with numbers that are huge or not finite. The content checks need no
 * world and answer with text, where empty means the value is accepted. The fixture test feeds
 * extreme values to live objects instead, steps the simulation, then reads position and velocity
 * back to confirm they stayed finite and capped. Clamping at run time also raises a warning count,
 * which is read once at the end.
 */
#include "platform/physics/PhysicsLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/TestWorld.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh::test {

TEST(PhysicsLimits, ContentChecksNameWhatIsBeyondTheLimit) {
  EXPECT_EQ(PhysicsLimits::CheckCoordinate(-999999.0), "");
  EXPECT_NE(PhysicsLimits::CheckCoordinate(1e308).find("at most ±1e+06 world units"), std::string::npos);
  EXPECT_EQ(PhysicsLimits::CheckCoordinate(std::nan("")), "not a finite number");
  EXPECT_NE(PhysicsLimits::CheckSize(1e19), "");
  EXPECT_EQ(PhysicsLimits::CheckSize(400.0), "");
  EXPECT_NE(PhysicsLimits::CheckDegrees(1e308), "");
  EXPECT_EQ(PhysicsLimits::CheckDegrees(-720.0), "");
}

class PhysicsExtremes : public WorldTest {};

// Each of these reached a Box2D assertion (an abort) before: values that arise at run time
// are clamped with a warning and the world goes on.
TEST_F(PhysicsExtremes, ValuesBeyondWhatBox2DTakesAreClampedAtRunTime) {
  MakeWorld();
  Physics2D::SetGravity({0, -9.81f});
  // Captureless lambdas convert to plain function pointers, so a case can reach its objects only
  // through these three parameters.
  struct Case {
    const char* what;
    void (*set)(GameObject&, Rigidbody2D&, BoxCollider2D&);
  } cases[] = {
      {"position", [](GameObject& g, Rigidbody2D&, BoxCollider2D&) { g.transform().SetPosition({3e38f, -3e38f, 0}); }},
      {"infinite position", [](GameObject& g, Rigidbody2D&, BoxCollider2D&) { g.transform().SetPosition({std::numeric_limits<float>::infinity(), 0, 0}); }},
      {"rotation", [](GameObject& g, Rigidbody2D&, BoxCollider2D&) { g.transform().SetEulerAngles({0, 0, 3e38f}); }},
      {"scale", [](GameObject& g, Rigidbody2D&, BoxCollider2D&) { g.transform().SetLocalScale({1e30f, 1e30f, 1}); }},
      {"size 1e19", [](GameObject&, Rigidbody2D&, BoxCollider2D& c) { c.SetSize({1e19f, 1e19f}); }},
      {"size 1e30", [](GameObject&, Rigidbody2D&, BoxCollider2D& c) { c.SetSize({1e30f, 2}); }},
      {"velocity", [](GameObject&, Rigidbody2D& rb, BoxCollider2D&) { rb.SetVelocity({3e38f, 3e38f}); }},
      {"gravity scale", [](GameObject&, Rigidbody2D& rb, BoxCollider2D&) { rb.SetGravityScale(3e38f); }},
      {"mass", [](GameObject&, Rigidbody2D& rb, BoxCollider2D&) { rb.SetMass(3e38f); }},
  };
  for (const Case& c : cases) {
    GameObject& g = world().CreateObject(c.what);
    auto& rb = g.AddComponent<Rigidbody2D>();
    auto& box = g.AddComponent<BoxCollider2D>();
    GameObject& floor = world().CreateObject(std::string(c.what) + " floor");
    floor.transform().SetPosition({0, -2, 0});
    floor.AddComponent<BoxCollider2D>().SetSize({100, 1});
    // Two steps run before the extreme value goes in, so it hits objects already being simulated
    // and not just their setup.
    Step(2, 0.02f);
    c.set(g, rb, box);
    for (int i = 0; i < 60; ++i) {
      rb.AddForce({3e38f, 3e38f});  // a force every step grows the speed without bound
      Step(1, 0.02f);
    }
    const Vec2 p = rb.position(), v = rb.velocity();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what << " " << p.x << " " << p.y << " v " << v.x << " " << v.y;
    // hypot avoids the overflow that squaring large components would cause, and the 0.1% margin
    // absorbs float rounding at the cap.
    EXPECT_LE(std::hypot(v.x, v.y), PhysicsLimits::MAX_SPEED * 1.001f) << c.what;
    (void)Physics2D::RaycastAll({0, 0}, {1, 0}, 3e38f);
    // Both objects go before the next case, which puts its own floor at the same spot.
    world().Destroy(&g);
    world().Destroy(&floor);
    Step(1, 0.02f);
  }
  // One total covers all nine cases, so this proves that some clamp warned, not that each one did.
  EXPECT_GT(PhysicsLimits::WarningCount(), 0);
}

}  // namespace bh::test
