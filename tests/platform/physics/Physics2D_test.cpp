/*
 * Checks the 2D physics layer through the game world: which contact hooks fire and in what order,
 * ray and overlap queries, forces, layers, and the loading of bodies from files. Box builds an
 * object that carries a ContactLog, FixedSteps advances the simulation, and the hooks add lines to
 * one shared journal that Contacts() returns and Count searches. Hooks arrive during a step or at
 * the frame's end, not inside the call that switches a collider, while queries see moved objects
 * at once, before any step. Tests that look at one phase empty the journal first.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/TestWorld.h"
#include "platform/core/ContentError.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerPlan.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace bh::test {

namespace {
// One list for the whole process, made on first use. The hooks of all logged objects write to it,
// so it shows the order of delivery across objects; it has to be cleared by hand between phases
// and worlds.
std::vector<std::string>& Contacts() {
  static std::vector<std::string> j;
  return j;
}

/// Writes "object:Event:otherObject" for every contact hook it receives.
class ContactLog : public Component {
 public:
  // Overwritten by enter, stay and exit alike, so after a run it holds the latest of these. It is
  // a copy and outlives the hook call, but the collider pointers in it are only good while the
  // objects behind them exist.
  Collision2D lastCollision;
  void OnTriggerEnter2D(Collider2D& o) override { Note("TriggerEnter", o); }
  void OnTriggerStay2D(Collider2D& o) override { Note("TriggerStay", o); }
  void OnTriggerExit2D(Collider2D& o) override { Note("TriggerExit", o); }
  void OnCollisionEnter2D(const Collision2D& c) override { Col("CollisionEnter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { Col("CollisionStay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Col("CollisionExit", c); }

 private:
  void Col(const char* what, const Collision2D& c) {
    lastCollision = c;
    Note(what, *c.collider);
  }
  void Note(const char* what, Collider2D& o) {
    Contacts().push_back(gameObject().name() + ":" + what + ":" + o.gameObject().name());
  }
};

// None means a collider without a Rigidbody2D, which differs from Static: two such objects get no
// contact hooks even when one is a trigger.
enum class Body { None, Static, Kinematic, Dynamic };

/// Takes one contact hook only; the others stay the engine's empty ones.
class OnlyStays : public Component {
 public:
  int stays = 0;
  void OnTriggerStay2D(Collider2D&) override { ++stays; }
};
class OnlyExits : public Component {
 public:
  int exits = 0;
  void OnTriggerExit2D(Collider2D&) override { ++exits; }
};
}  // namespace

class Physics : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Contacts().clear();
    MakeWorld();
    Physics2D::SetGravity({0, 0});
  }
  // The order of calls to Box fixes the order of the colliders, which decides who hears a contact
  // first and which collider a first-hit query returns. The position is set before the collider
  // and the body exist, so they start there rather than being moved.
  GameObject& Box(const std::string& name, Vec2 pos, Body body = Body::None, bool trigger = false,
                  Vec2 size = {1, 1}, GameObject* parent = nullptr) {
    GameObject& g = world().CreateObject(name, parent);
    g.transform().SetPosition(Vec3(pos, 0));
    g.AddComponent<ContactLog>();
    auto& c = g.AddComponent<BoxCollider2D>();
    c.SetSize(size);
    c.SetIsTrigger(trigger);
    if (body != Body::None) {
      auto& rb = g.AddComponent<Rigidbody2D>();
      rb.SetBodyType(body == Body::Static ? RigidbodyType2D::Static
                     : body == Body::Kinematic ? RigidbodyType2D::Kinematic
                                               : RigidbodyType2D::Dynamic);
    }
    return g;
  }
  // 0.02 s is the length of a fixed step, so each frame runs exactly one and n counts both.
  void FixedSteps(int n) { Step(n, 0.02f); }
  // Compares whole entries, so a search for Probe1 does not also count Probe10.
  static int Count(const std::string& entry) {
    return static_cast<int>(std::count(Contacts().begin(), Contacts().end(), entry));
  }
};

// The table follows two rules. A pair with a trigger reports when at least one side has a body of
// any type. A solid pair reports only when one side is dynamic, so kinematic against kinematic or
// against a bare collider stays silent.
TEST_F(Physics, BodyTypePairsGetTheRightCallbacks) {
  struct Case {
    Body a;
    bool aTrigger;
    Body b;
    bool bTrigger;
    const char* expect;  // "Trigger", "Collision" or ""
  };
  const Case cases[] = {
      {Body::None, true, Body::None, false, ""},                 // no body on either side
      {Body::None, true, Body::Static, false, "Trigger"},        // a static body counts as a body
      {Body::None, false, Body::Kinematic, true, "Trigger"},     // kinematic against static
      {Body::Kinematic, true, Body::Kinematic, false, "Trigger"},
      {Body::Kinematic, true, Body::Kinematic, true, "Trigger"},
      {Body::Kinematic, false, Body::Kinematic, false, ""},
      {Body::Kinematic, false, Body::None, false, ""},
      {Body::Dynamic, false, Body::None, false, "Collision"},
      {Body::Dynamic, true, Body::None, false, "Trigger"},
      {Body::Dynamic, false, Body::Kinematic, false, "Collision"},
      {Body::Dynamic, false, Body::Dynamic, true, "Trigger"},
      {Body::Dynamic, false, Body::Static, false, "Collision"},
  };
  for (const Case& c : cases) {
    Contacts().clear();
    MakeWorld();
    Physics2D::SetGravity({0, 0});
    Box("A", {0, 0}, c.a, c.aTrigger);
    Box("B", {0, 0.5f}, c.b, c.bTrigger);
    FixedSteps(1);
    std::vector<std::string> expected;
    // Both sides are told, and A hears first because it was created first; a case without
    // callbacks leaves the expected list empty.
    if (*c.expect) expected = {std::string("A:") + c.expect + "Enter:B", std::string("B:") + c.expect + "Enter:A"};
    EXPECT_EQ(Contacts(), expected) << "case " << (&c - cases);
  }
}

// A trigger pair with no dynamic side touches as Box2D's own contacts do: closer than the
// two shapes' skins (0.01 each), along an axis, corner to corner, and turned.
// The dispatch skips the hooks a type leaves alone, each hook on its own: a component that
// takes only stays or only exits still gets every one after the others went unheard.
TEST_F(Physics, HooksATypeLeavesAloneDoNotHideTheOthers) {
  GameObject& mover = Box("Mover", {0, 0}, Body::Kinematic, true);
  auto& stays = mover.AddComponent<OnlyStays>();
  auto& exits = mover.AddComponent<OnlyExits>();
  Box("Wall", {0.5f, 0});
  FixedSteps(4);  // an enter, then three stays
  EXPECT_EQ(stays.stays, 3);
  // The exit comes in the first of the two steps and the second brings nothing, so the stay count
  // is still 3. After the return, three steps give one enter and two stays: 3 + 2 = 5.
  mover.transform().SetPosition(Vec3(5, 0, 0));
  FixedSteps(2);
  EXPECT_EQ(exits.exits, 1);
  EXPECT_EQ(stays.stays, 3);
  mover.transform().SetPosition(Vec3(0, 0, 0));
  FixedSteps(3);  // in again: an enter, then stays
  EXPECT_EQ(stays.stays, 5);
}

TEST_F(Physics, TriggerPairsWithoutADynamicSideTouchWithinTheSkins) {
  struct Case {
    float dx, dy, turn;  // gap between the boxes on each axis; the block's turn in degrees
    bool touches;
  };
  // The skins add up to 0.02, so a gap of 0.0195 touches and 0.0205 doesn't. At a corner the
  // diagonal counts: 0.0135 on both axes is about 0.0191 apart and touches, 0.015 is about 0.0212
  // and doesn't. The block turned by 30 degrees reaches 0.683 sideways from its centre instead of
  // 0.5, so at a nominal gap of 0.03 it overlaps the probe, while at 0.4 it stays about 0.22 away.
  const Case cases[] = {
      {0.015f, -1.0f, 0, true},   {0.025f, -1.0f, 0, false},   {-1.0f, 0.015f, 0, true},
      {-1.0f, 0.025f, 0, false},  {0.0135f, 0.0135f, 0, true}, {0.015f, 0.015f, 0, false},
      {-0.3f, -0.3f, 0, true},    {0.0195f, -1.0f, 0, true},   {0.0205f, -1.0f, 0, false},
      {0.03f, -1.0f, 30, true},   {0.4f, -1.0f, 30, false},
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string n = std::to_string(i);
    // Each pair gets its own row, ten units from the next, so all cases run in one world without
    // touching each other.
    const float y = 10.0f * static_cast<float>(i++);
    Box("Probe" + n, {0, y}, Body::Kinematic, true);
    // dx < 0: overlapping on that axis by |dx| (or the boxes share the axis for -1).
    const float x = c.dx == -1.0f ? 0.0f : 1.0f + c.dx, by = c.dy == -1.0f ? y : y + 1.0f + c.dy;
    GameObject& block = Box("Block" + n, {x, by});
    block.transform().SetLocalEulerAngles({0, 0, c.turn});
  }
  FixedSteps(1);
  for (int k = 0; k < i; ++k) {
    SCOPED_TRACE("case " + std::to_string(k));
    const std::string n = std::to_string(k);
    EXPECT_EQ(Count("Probe" + n + ":TriggerEnter:Block" + n), cases[k].touches ? 1 : 0);
  }
}

TEST_F(Physics, TriggerStaysEveryStepAndExitsOnSeparation) {
  Box("Zone", {0, 0}, Body::None, true);
  GameObject& mover = Box("Mover", {-1.5f, 0}, Body::Kinematic, false, {0.5f, 0.5f});
  mover.GetComponent<Rigidbody2D>()->SetVelocity({5, 0});  // 0.1 units per step
  // 60 steps carry the mover from -1.5 to 4.5, through the zone and well clear of it, so enter and
  // exit both happen once.
  FixedSteps(60);
  ASSERT_FALSE(Contacts().empty());
  EXPECT_EQ(Contacts().front(), "Zone:TriggerEnter:Mover");  // the side created first hears first
  EXPECT_EQ(Count("Zone:TriggerEnter:Mover"), 1);
  EXPECT_EQ(Count("Zone:TriggerExit:Mover"), 1);
  // Overlap lasts while |x| < 0.75 (plus Box2D's skin): about 15 steps.
  EXPECT_GE(Count("Zone:TriggerStay:Mover"), 13);
  EXPECT_LE(Count("Zone:TriggerStay:Mover"), 17);
  EXPECT_EQ(Contacts().back(), "Mover:TriggerExit:Zone");
}

TEST_F(Physics, DisablingOrDestroyingAColliderEndsItsContacts) {
  GameObject& zone = Box("Zone", {0, 0}, Body::None, true);
  GameObject& a = Box("A", {0, 0}, Body::Kinematic);
  // A and B overlap too, but two solid kinematic bodies make no contact, so the zone's pairs are
  // the only ones in the journal.
  Box("B", {0.2f, 0}, Body::Kinematic);
  FixedSteps(2);
  Contacts().clear();

  a.GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_TRUE(Contacts().empty());  // exits come after the next step, not inside the call
  FixedSteps(1);
  EXPECT_EQ(Count("Zone:TriggerExit:A"), 1);
  EXPECT_EQ(Count("A:TriggerExit:Zone"), 1);  // its object is still active
  EXPECT_EQ(Count("Zone:TriggerStay:A"), 0);
  EXPECT_EQ(Count("Zone:TriggerStay:B"), 1);

  Contacts().clear();
  world().Destroy(world().Find("B"));
  FixedSteps(1);  // the destroy takes effect at the end of this frame, with its exits
  EXPECT_EQ(Count("Zone:TriggerExit:B"), 1);
  FixedSteps(3);
  EXPECT_EQ(Count("Zone:TriggerStay:B"), 1);  // the one step before the destroy
  EXPECT_EQ(Count("Zone:TriggerExit:B"), 1);
  (void)zone;
}

TEST_F(Physics, CollisionCarriesPointsAndNormalsSeenFromEachSide) {
  Physics2D::SetGravity({0, -9.81f});
  GameObject& ground = Box("Ground", {0, 0}, Body::None, false, {10, 1});
  GameObject& crate = Box("Crate", {0, 1.5f}, Body::Dynamic);
  // The crate falls 0.5 units, which takes about 0.32 s or 16 steps, so more than 20 steps of
  // resting contact are left for stays.
  FixedSteps(40);
  ASSERT_EQ(Count("Crate:CollisionEnter:Ground"), 1);
  ASSERT_EQ(Count("Ground:CollisionEnter:Crate"), 1);
  EXPECT_GT(Count("Crate:CollisionStay:Ground"), 5);

  // collider is the other side and otherCollider the receiver's own; rigidbody is the other side's
  // body, null here as the ground has none. The two points are the crate's lower corners, near x =
  // -0.5 and 0.5.
  const Collision2D& c = crate.GetComponent<ContactLog>()->lastCollision;
  EXPECT_EQ(c.collider, ground.GetComponent<BoxCollider2D>());
  EXPECT_EQ(c.otherCollider, crate.GetComponent<BoxCollider2D>());
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_EQ(c.contacts.size(), 2u);
  for (const auto& p : c.contacts) {
    EXPECT_NEAR(p.normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-4f);  // from the ground towards the crate
    EXPECT_NEAR(p.point.y, 0.5f, 0.03f);
    EXPECT_NEAR(std::fabs(p.point.x), 0.5f, 0.03f);
  }
  const Collision2D& g = ground.GetComponent<ContactLog>()->lastCollision;
  ASSERT_EQ(g.contacts.size(), 2u);
  EXPECT_NEAR(g.contacts[0].normal.y, -1.0f, 1e-4f);
  EXPECT_EQ(g.rigidbody, crate.GetComponent<Rigidbody2D>());
  // The crate rests on the ground and its transform follows the body.
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.03f);
}

TEST_F(Physics, ChildColliderFollowsItsBodyAndReportsToBothObjects) {
  GameObject& player = world().CreateObject("Player");
  player.AddComponent<ContactLog>();
  player.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  // Foot has no body of its own and belongs to the one on its parent. Its contacts go to Foot and
  // then to Player, while Floor hears of the collider's object, Foot, and not of the body's.
  GameObject& foot = Box("Foot", {0, -0.5f}, Body::None, true, {0.5f, 0.2f}, &player);
  Box("Floor", {5, -1}, Body::None, false, {2, 1});
  FixedSteps(1);
  EXPECT_TRUE(Contacts().empty());

  player.transform().SetPosition(Vec3(5, 0, 0));  // teleport: the child's trigger comes along
  FixedSteps(1);
  EXPECT_EQ(Contacts(), (std::vector<std::string>{"Foot:TriggerEnter:Floor", "Player:TriggerEnter:Floor",
                                                  "Floor:TriggerEnter:Foot"}));
  EXPECT_EQ(foot.GetComponent<BoxCollider2D>()->attachedRigidbody(), player.GetComponent<Rigidbody2D>());
  // The point lies on the floor's upper edge as well; the foot answers because its collider was
  // created first.
  EXPECT_EQ(Physics2D::OverlapPoint({5, -0.5f}, 1), foot.GetComponent<BoxCollider2D>());
}

TEST_F(Physics, SettingAPositionTeleportsTheBody) {
  GameObject& crate = Box("Crate", {0, 0}, Body::Dynamic);
  auto* rb = crate.GetComponent<Rigidbody2D>();
  rb->SetVelocity({1, 0});
  FixedSteps(5);
  EXPECT_NEAR(crate.transform().position().x, 0.1f, 1e-4f);
  crate.transform().SetPosition(Vec3(10, 3, 0));
  FixedSteps(1);
  EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f);  // moved there, then kept its velocity
  EXPECT_NEAR(rb->position().y, 3.0f, 1e-4f);
  // A moved static collider is found where it now is, before any step.
  GameObject& wall = Box("Wall", {0, 0});
  wall.transform().SetPosition(Vec3(-4, 0, 0));
  EXPECT_EQ(Physics2D::OverlapPoint({-4, 0}), wall.GetComponent<BoxCollider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(Physics, RayCasts) {
  GameObject& near = Box("Near", {2, 0});
  GameObject& trig = Box("Trig", {4, 0}, Body::None, true);
  trig.SetLayer(3);
  GameObject& far = Box("Far", {6, 0});
  GameObject& distant = Box("Distant", {500, 0});
  auto* cNear = near.GetComponent<BoxCollider2D>();
  auto* cTrig = trig.GetComponent<BoxCollider2D>();

  RaycastHit2D h = Physics2D::Raycast({0, 0}, {2, 0});  // direction need not be unit length
  ASSERT_TRUE(h);
  EXPECT_EQ(h.collider, cNear);
  EXPECT_NEAR(h.distance, 1.5f, 1e-4f);
  EXPECT_NEAR(h.point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(h.normal.x, -1.0f, 1e-4f);
  EXPECT_EQ(h.gameObject(), &near);

  auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[1].collider, cTrig);  // triggers are hit
  EXPECT_EQ(all[2].gameObject(), &far);
  EXPECT_NEAR(all[3].distance, 499.5f, 1e-3f);  // unlimited and still precise far away
  EXPECT_EQ(all[3].gameObject(), &distant);

  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, 1 << 3).collider, cTrig);  // mask
  // The near face lies at 1.5 of a length of 2, so the fraction is 0.75; a length of 1 ends before
  // it.
  h = Physics2D::Raycast({0, 0}, {1, 0}, 2.0f);
  EXPECT_NEAR(h.fraction, 0.75f, 1e-4f);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f));  // too short
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));

  // From inside: that collider first, at distance 0.
  all = Physics2D::RaycastAll({2, 0}, {1, 0}, 10.0f);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, cNear);
  EXPECT_EQ(all[0].distance, 0.0f);
  EXPECT_NEAR(all[1].distance, 1.5f, 1e-4f);

  // Zero direction or zero length: only what contains the start point.
  EXPECT_EQ(Physics2D::Raycast({4.2f, 0.1f}, {0, 0}, 0.3f).collider, cTrig);
  EXPECT_FALSE(Physics2D::Raycast({3.0f, 0}, {0, 0}, 0.3f));
  EXPECT_EQ(Physics2D::RaycastAll({2, 0}, {1, 0}, 0.0f).size(), 1u);
  EXPECT_FALSE(Physics2D::Raycast({3.0f, 0}, {1, 0}, 0.0f));
  EXPECT_FALSE(Physics2D::Raycast({3.0f, 0}, {1e-30f, 0}, 1e-30f));
  EXPECT_FALSE(Physics2D::Raycast({NAN, 0}, {1, 0}));

  // The box spans x from 1.4 to 4.6, so it meets Near and Trig but stops short of Far, which
  // begins at 5.5.
  EXPECT_EQ(Physics2D::OverlapBoxAll({3, 0}, {3.2f, 0.5f}).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapPointAll({4, 0}, 1).size(), 0u);  // trigger is on layer 3
}

// First-hit queries keep the earliest-created collider of the mask, whatever the broad
// phase's order, and shapes outside the mask neither answer nor shorten a ray.
TEST_F(Physics, FirstHitQueriesKeepTheEarliestColliderInTheMask) {
  GameObject& a = Box("A", {0, 0});
  GameObject& b = Box("B", {0, 0});
  b.SetLayer(3);
  Box("C", {0, 0});
  GameObject& wall = Box("Wall", {3, 0});
  wall.SetLayer(3);
  Box("Target", {6, 0});
  auto* cA = a.GetComponent<BoxCollider2D>();
  auto* cB = b.GetComponent<BoxCollider2D>();
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), cA);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 3), cB);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 0}, 1.0f).collider, cA);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, 1 << 3).collider, cB);  // starts inside B
  // Switching A off and on puts it behind C: without a mask B is now the earliest, and on layer 0
  // alone C is.
  cA->SetEnabled(false);
  cA->SetEnabled(true);  // back with a new, later id
  FixedSteps(1);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), cB);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 0}, 1.0f, 1).collider->gameObject().name(), "C");
  // The ray passes through Wall, which is on layer 3, and ends at Target's face at 5.5, which is
  // 4.5 from the start.
  const RaycastHit2D h = Physics2D::Raycast({1, 0}, {1, 0}, Physics2D::Infinity, 1);  // past the wall
  EXPECT_EQ(h.gameObject()->name(), "Target");
  EXPECT_NEAR(h.distance, 4.5f, 1e-4f);
}

TEST_F(Physics, ForceActsForOneStepImpulseAtOnce) {
  GameObject& a = Box("A", {0, 0}, Body::Dynamic);
  GameObject& b = Box("B", {0, 5}, Body::Dynamic);
  auto* ra = a.GetComponent<Rigidbody2D>();
  auto* rb = b.GetComponent<Rigidbody2D>();
  ra->SetMass(2);
  rb->SetMass(2);
  // The force waits for the step and acts through it alone: 10 / 2 * 0.02 = 0.1, and three more
  // steps add nothing. The impulse changes the velocity at once, by 10 / 2 = 5.
  ra->AddForce({10, 0});
  rb->AddForce({10, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-5f);
  EXPECT_NEAR(ra->velocity().x, 0.0f, 1e-6f);
  FixedSteps(1);
  EXPECT_NEAR(ra->velocity().x, 10.0f / 2.0f * 0.02f, 1e-5f);
  FixedSteps(3);
  EXPECT_NEAR(ra->velocity().x, 0.1f, 1e-5f);
  EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-5f);
}

TEST_F(Physics, GravityScaleAndGlobalGravity) {
  GameObject& floating = Box("Floating", {0, 0}, Body::Dynamic);
  GameObject& falling = Box("Falling", {5, 0}, Body::Dynamic);
  floating.GetComponent<Rigidbody2D>()->SetGravityScale(0);
  // Ten steps make 0.2 s, so -10 gives a speed of -2 and, later, 3 gives 0.6. The second change
  // must reach bodies that already exist and move.
  Physics2D::SetGravity({0, -10});
  EXPECT_EQ(Physics2D::gravity(), Vec2(0, -10));
  FixedSteps(10);
  EXPECT_EQ(floating.transform().position().y, 0.0f);
  EXPECT_NEAR(falling.GetComponent<Rigidbody2D>()->velocity().y, -2.0f, 1e-4f);
  Physics2D::SetGravity({3, 0});
  FixedSteps(10);
  EXPECT_NEAR(falling.GetComponent<Rigidbody2D>()->velocity().x, 0.6f, 1e-4f);
  EXPECT_EQ(floating.transform().position().x, 0.0f);
}

TEST_F(Physics, FrozenAxesAndRotationHold) {
  Physics2D::SetGravity({0, -10});
  GameObject& g = Box("G", {0, 0}, Body::Dynamic);
  auto* rb = g.GetComponent<Rigidbody2D>();
  // The body is given a spin after the freeze and gravity pulls all the time; height and angle
  // must still come out as exactly zero, while x moves 0.2 in ten steps.
  rb->SetConstraints(RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation);
  rb->SetVelocity({1, 0});
  rb->SetAngularVelocity(90);
  FixedSteps(10);
  EXPECT_EQ(g.transform().position().y, 0.0f);
  EXPECT_NEAR(g.transform().position().x, 0.2f, 1e-4f);
  EXPECT_EQ(g.transform().eulerAngles().z, 0.0f);
}

TEST_F(Physics, TriggerSwitchAndBodyTypeSwitchTakeEffectAtTheNextStep) {
  Physics2D::SetGravity({0, -10});
  GameObject& ground = Box("Ground", {0, 0}, Body::None, false, {10, 1});
  // The crate starts 0.01 inside the ground, so the contact begins without a fall.
  GameObject& crate = Box("Crate", {0, 0.99f}, Body::Dynamic);
  FixedSteps(2);
  ASSERT_EQ(Count("Crate:CollisionEnter:Ground"), 1);
  Contacts().clear();
  ground.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  EXPECT_TRUE(Contacts().empty());
  FixedSteps(1);
  EXPECT_EQ(Count("Crate:CollisionExit:Ground"), 1);
  EXPECT_EQ(Count("Crate:TriggerEnter:Ground"), 1);

  Contacts().clear();
  crate.GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  // With its speed cleared the kinematic crate stays inside the ground, so the pair can begin
  // again.
  crate.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  FixedSteps(1);
  // The old contact ends, and the still-overlapping pair begins again as kinematic/static.
  EXPECT_EQ(Contacts(), (std::vector<std::string>{"Ground:TriggerExit:Crate", "Crate:TriggerExit:Ground",
                                                  "Ground:TriggerEnter:Crate", "Crate:TriggerEnter:Ground"}));
}

TEST_F(Physics, LayerMatrixDecidesWhichLayersTouch) {
  Physics2D::SetGravity({0, -10});
  GameObject& ground = Box("Ground", {0, 0}, Body::None, false, {10, 1});
  ground.SetLayer(7);
  GameObject& crate = Box("Crate", {0, 1.2f}, Body::Dynamic);
  crate.SetLayer(8);
  // The rule holds both ways round, so setting 7 against 8 is read back as 8 against 7. Fifty
  // steps are one second of free fall, about 5 units, far past the ground.
  Physics2D::IgnoreLayerCollision(7, 8);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 7));
  FixedSteps(50);
  EXPECT_LT(crate.transform().position().y, -1.0f);  // fell through
  EXPECT_TRUE(Contacts().empty());
  Physics2D::IgnoreLayerCollision(7, 8, false);
  crate.transform().SetPosition(Vec3(0, 1.2f, 0));
  FixedSteps(50);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.03f);
}

TEST_F(Physics, SameInputsGiveTheSameContactsInTheSameOrder) {
  // Builds the same scene in a new world, runs it, and returns the journal followed by each body's
  // final pose, so hook order, body order and positions are all compared.
  auto run = [&] {
    Contacts().clear();
    MakeWorld();
    Physics2D::SetGravity({0, -9.81f});
    Box("Ground", {0, -3}, Body::None, false, {20, 1});
    Box("Zone", {0, -1.5f}, Body::None, true, {20, 1});
    for (int i = 0; i < 30; ++i) {
      GameObject& g = Box("C" + std::to_string(i), {static_cast<float>(i % 6) * 0.9f - 2.5f, static_cast<float>(i / 6) * 1.1f},
                          Body::Dynamic, false, {0.6f, 0.6f});
      g.transform().SetEulerAngles(Vec3(0, 0, static_cast<float>(i) * 7.0f));
    }
    FixedSteps(120);
    std::vector<std::string> out = Contacts();
    for (auto* rb : world().FindObjectsOfType<Rigidbody2D>()) {
      const Vec3 p = rb->transform().position();
      char buf[96];
      // %a prints the exact value in hexadecimal, so a difference in the last bit fails the test
      // where a rounded decimal could hide it.
      std::snprintf(buf, sizeof buf, "%a %a %a", p.x, p.y, rb->transform().eulerAngles().z);
      out.emplace_back(buf);
    }
    return out;
  };
  const auto first = run();
  EXPECT_GT(first.size(), 200u);
  EXPECT_EQ(run(), first);
}

TEST_F(Physics, SceneFilesSetBodiesAndColliders) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "scenes");
  std::ofstream(dir.path() / "layers.json") << R"({"layers": ["Default", "", "", "", "", "", "", "Ground", "Player"],
    "ignoreCollisions": [["Player", "Ground"]]})";
  std::ofstream(dir.path() / "scenes" / "drop.json") << R"({"objects": [
    {"name": "Crate", "layer": 8, "position": [0, 2, 0], "components": [
      {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic", "velocity": [1, 0], "gravityScale": 0.5, "mass": 3, "constraints": 4}},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "offset": [0.5, 0], "size": [2, 1]}}]}]})";
  MakeWorld(dir.path());
  world().LoadSceneNow("drop");
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
  // An unknown name adds no bit to the mask.
  EXPECT_EQ(LayerMask::GetMask({"Ground", "Player", "Nope"}), (1 << 7) | (1 << 8));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(7, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 8));
  auto* rb = world().Find("Crate")->GetComponent<Rigidbody2D>();
  auto* box = world().Find("Crate")->GetComponent<BoxCollider2D>();
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(rb->mass(), 3.0f);
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints2D::FreezeRotation);
  EXPECT_TRUE(box->isTrigger());
  // Position (0, 2) plus offset (0.5, 0) gives the centre, and size 2 by 1 makes the box run from
  // x = -0.5 to 1.5. A point outside is pulled to the nearest edge, one inside comes back
  // unchanged.
  EXPECT_EQ(box->bounds().center, Vec3(0.5f, 2, 0));
  EXPECT_EQ(box->ClosestPoint({5, 2}), Vec2(1.5f, 2));
  EXPECT_EQ(box->ClosestPoint({1, 2.2f}), Vec2(1, 2.2f));
  Step(1, 0.02f);
  EXPECT_NEAR(world().Find("Crate")->transform().position().x, 0.02f, 1e-5f);
}

TEST(LayerPlan, MalformedPlansAreContentErrors) {
  // In order: not an object, layers not a list, a name used twice, an unknown name, an index out
  // of range, a pair with one member, an unknown key, and no layers at all.
  const char* bad[] = {
      R"([])",
      R"({"layers": "Default"})",
      R"({"layers": ["A", "A"]})",
      R"({"layers": ["A"], "ignoreCollisions": [["A", "B"]]})",
      R"({"layers": ["A"], "ignoreCollisions": [[0, 40]]})",
      R"({"layers": ["A"], "ignoreCollisions": [["A"]]})",
      R"({"layers": ["A"], "extra": 1})",
      R"({"ignoreCollisions": []})",
  };
  for (const char* doc : bad)
    EXPECT_THROW((void)LayerPlan::Parse(nlohmann::json::parse(doc), "layers.json"), ContentError) << doc;
  // A pair may mix a name and an index, and it counts in both directions.
  const LayerPlan ok = LayerPlan::Parse(nlohmann::json::parse(R"({"layers": ["A", "B"], "ignoreCollisions": [["A", 1]]})"), "f");
  EXPECT_FALSE(ok.Collides(1, 0));
  EXPECT_TRUE(ok.Collides(1, 1));
  EXPECT_EQ(ok.LayerToName(1), "B");
}

TEST_F(Physics, QueriesBetweenStepsSeeMovesUnderMovedParents) {
  GameObject& holder = world().CreateObject("Holder");
  Box("Wall", {2, 0}, Body::None, false, {1, 1}, &holder);
  Box("Mover", {0, 3}, Body::Kinematic, false, {1, 1}, &holder);
  FixedSteps(1);
  ASSERT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject()->name(), "Wall");

  // Only the holder is moved, so the sync has to pass its new place on to the colliders below it:
  // Mover goes to y = 13 and Wall to y = 10.
  holder.transform().SetPosition(Vec3(0, 10, 0));  // children move with it, nothing steps
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
  EXPECT_EQ(Physics2D::Raycast({-5, 13}, {1, 0}).gameObject()->name(), "Mover");
  EXPECT_EQ(Physics2D::Raycast({0, 10}, {1, 0}).gameObject()->name(), "Wall");

  // More moved objects than the moved list keeps: the sync falls back to the full walk.
  for (std::size_t i = 0; i <= World::MAX_MOVED_NOTES; ++i)
    world().CreateObject("Filler").transform().SetPosition(Vec3(0, -50, 0));
  // This move comes after the list is already overfull, so a sync that relied on the list alone
  // would miss it and leave Wall at y = 10.
  holder.transform().SetPosition(Vec3(0, 0, 0));
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject()->name(), "Wall");
  EXPECT_FALSE(Physics2D::Raycast({0, 10}, {1, 0}));
}

// A layer change draws no transform stamp: the step must still refilter the contact.
TEST_F(Physics, ALayerChangeAloneTakesEffectAtTheNextStep) {
  Box("Zone", {0, 0}, Body::None, true, {4, 4}).SetLayer(7);
  GameObject& crate = Box("Crate", {0, 0}, Body::Dynamic);
  crate.SetLayer(8);
  // Layer 9 is not in use yet, so the pair 7 and 8 still touches: one enter and one stay in two
  // steps.
  Physics2D::IgnoreLayerCollision(7, 9);
  FixedSteps(2);
  ASSERT_EQ(Count("Crate:TriggerStay:Zone"), 1);
  Contacts().clear();
  crate.SetLayer(9);
  FixedSteps(2);
  EXPECT_EQ(Count("Crate:TriggerExit:Zone"), 1);
  EXPECT_EQ(Count("Crate:TriggerStay:Zone"), 0);
}

// Unlimited rays reach as far as the farthest box; a body or a static collider moved between
// steps past every other box must still be reached.
TEST_F(Physics, UnlimitedRaysReachWhatMovedPastEveryOtherBox) {
  Box("Low", {-10, -10});
  Box("High", {10, 10});
  GameObject& mover = Box("Mover", {1, 0}, Body::Kinematic);
  GameObject& post = Box("Post", {1, 3});
  FixedSteps(1);
  ASSERT_EQ(Physics2D::Raycast({-2, 0}, {1, 0}, Physics2D::Infinity).gameObject(), &mover);
  // Both are moved without a step, one with a body and one without, to opposite sides. The faces
  // are then at 39.5 and -59.5, so the distances from x = -2 are 41.5 and 57.5.
  mover.transform().SetPosition(Vec3(40, 0, 0));
  post.transform().SetPosition(Vec3(-60, 3, 0));
  const RaycastHit2D right = Physics2D::Raycast({-2, 0}, {1, 0}, Physics2D::Infinity);
  ASSERT_EQ(right.gameObject(), &mover);
  EXPECT_NEAR(right.distance, 41.5f, 1e-3f);
  const RaycastHit2D left = Physics2D::Raycast({-2, 3}, {-1, 0}, Physics2D::Infinity);
  ASSERT_EQ(left.gameObject(), &post);
  EXPECT_NEAR(left.distance, 57.5f, 1e-3f);
  mover.transform().SetPosition(Vec3(1, 0, 0));  // it held the edge: the union shrinks again
  EXPECT_FALSE(Physics2D::Raycast({5, 0}, {1, 0}, Physics2D::Infinity));
}

}  // namespace bh::test
