/*
 * Drives a small game world frame by frame and checks when component hooks run, when destroyed
 * objects really go, and how scenes and templates load. Recorders write their hooks as label.Hook
 * into one shared journal; a test builds objects, advances the world with Step and reads the
 * entries of a label back in order. The journal outlives a single test, so the fixture empties it
 * before it builds the world. Awake and OnEnable come inside AddComponent or SetActive, while
 * Start, updates, destroys and deferred loads need a Step, so the place of each Step between the
 * expectations matters.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/HookRecorder.h"
#include "common/TestWorld.h"
#include "platform/render/Camera.h"

namespace bh::test {

class Lifecycle : public WorldTest {
 protected:
  // Types are registered before any world exists, since content files name their components by
  // type and a load has to find them.
  void SetUp() override {
    WorldTest::SetUp();
    RegisterTestComponents();
    Journal().clear();
    MakeWorld();
  }
  HookRecorder& Add(GameObject& g, const std::string& label) {
    return g.AddComponent<HookRecorder>(label);
  }
  // The dot is part of the prefix, so label "a" takes "a.Start" but not "a1.Start". What remains
  // is the hook name, in journal order; an unknown label gives an empty list.
  std::vector<std::string> Only(const std::string& label) {
    std::vector<std::string> out;
    for (auto& s : Journal())
      if (s.rfind(label + ".", 0) == 0) out.push_back(s.substr(label.size() + 1));
    return out;
  }
};

TEST_F(Lifecycle, HooksRunInOrderAndStartPrecedesFirstUpdate) {
  GameObject& g = world().CreateObject("a");
  g.AddComponent<HookRecorder>("a");
  EXPECT_EQ(Only("a"), (std::vector<std::string>{"Awake", "OnEnable"}));
  Step(1, 0.02f);
  EXPECT_EQ(Only("a"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  // The new object's Awake and OnEnable run inside AddComponent, in the middle of this Update; its
  // Start and first Update wait for the second frame. The made flag keeps that frame from adding
  // another recorder under the same label, which would spoil the counts.
  struct Creator : Component {
    bool made = false;
    void Update() override {
      if (made) return;
      made = true;
      world().CreateObject("late").AddComponent<HookRecorder>("late");
    }
  };
  world().CreateObject("c").AddComponent<Creator>();
  Step(1);
  EXPECT_EQ(Only("late"), (std::vector<std::string>{"Awake", "OnEnable"}));
  Step(1);
  auto hooks = Only("late");
  ASSERT_GE(hooks.size(), 4u);
  EXPECT_EQ(hooks[2], "Start");
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "Update"), 1);
}

TEST_F(Lifecycle, DestroyEndsAtFrameEndAndHandlesReadGone) {
  GameObject& parent = world().CreateObject("p");
  GameObject& child = world().CreateObject("c", &parent);
  Add(child, "c");
  Ref<GameObject> hp(&parent), hc(&child);
  Ref<HookRecorder> hr(child.GetComponent<HookRecorder>());
  Step(1);
  world().Destroy(&parent);
  EXPECT_TRUE(hp.alive()) << "destroy takes effect at the end of the frame";
  EXPECT_FALSE(hp.valid()) << "but the handle knows it is going";
  Step(1);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hr);
  auto hooks = Only("c");
  EXPECT_EQ(hooks[hooks.size() - 2], "OnDisable");
  EXPECT_EQ(hooks.back(), "OnDestroy");
  EXPECT_EQ(world().Find("p"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyWaitsGameSeconds) {
  GameObject& g = world().CreateObject("g");
  Ref<GameObject> h(&g);
  world().Destroy(&g, 0.5f);
  Step(29);  // 0.483 s
  EXPECT_TRUE(h);
  // 31 frames make about 0.517 s, past the 0.5 s delay.
  Step(2);
  EXPECT_FALSE(h);
}

TEST_F(Lifecycle, DeactivatingAParentSilencesTheSubtree) {
  GameObject& parent = world().CreateObject("p");
  GameObject& child = world().CreateObject("c", &parent);
  auto& h = Add(child, "c");
  Step(1);
  const int before = h.updates;
  // The child's OnDisable runs before this call returns. The child keeps its own active flag, so
  // activeSelf() stays true while activeInHierarchy() turns false, and it comes back together with
  // the parent.
  parent.SetActive(false);
  EXPECT_EQ(Only("c").back(), "OnDisable");
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  Step(3);
  EXPECT_EQ(h.updates, before);
  parent.SetActive(true);
  EXPECT_EQ(Only("c").back(), "OnEnable");
  Step(1);
  EXPECT_EQ(h.updates, before + 1);
  // Awake and Start are never repeated.
  auto hooks = Only("c");
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "Awake"), 1);
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "Start"), 1);
}

TEST_F(Lifecycle, InactiveObjectIsAwokenOnlyWhenActivated) {
  GameObject& g = world().CreateObject("g");
  // Deactivated before the component is added, so AddComponent must not call Awake; the later
  // SetActive(true) makes up for it at once, without a Step.
  g.SetActive(false);
  Add(g, "g");
  Step(1);
  EXPECT_TRUE(Only("g").empty());
  g.SetActive(true);
  EXPECT_EQ(Only("g"), (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST_F(Lifecycle, UpdateOrderFollowsHierarchyThenComponents) {
  GameObject& a = world().CreateObject("a");
  GameObject& b = world().CreateObject("b");
  GameObject& a1 = world().CreateObject("a1", &a);
  // Components are added in an order that differs from the expected one. The walk has to go by the
  // tree: a root's components in the order they were added (a, a2), then its children (a1), then
  // the next root (b).
  Add(b, "b");
  Add(a1, "a1");
  Add(a, "a");
  Add(a, "a2");
  Journal().clear();
  Step(1, 0.001f);  // no fixed step
  std::vector<std::string> updates;
  for (auto& s : Journal())
    if (s.ends_with(".Update")) updates.push_back(s.substr(0, s.find('.')));
  EXPECT_EQ(updates, (std::vector<std::string>{"a", "a2", "a1", "b"}));
}

TEST_F(Lifecycle, FixedStepsAccumulateFromFrameTime) {
  GameObject& g = world().CreateObject("g");
  Add(g, "g");
  Step(10, 0.005f);  // 0.05 s: two fixed steps
  auto hooks = Only("g");
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "FixedUpdate"), 2);
  // One 5 s frame would pass the limit by itself, so its time must be cut for the total to stay
  // under 1 s.
  world().Step(5.0f);  // capped below one second
  EXPECT_LT(world().time().time, 1.0);
}

TEST_F(Lifecycle, DontDestroyOnLoadSurvivesSingleLoad) {
  world().LoadSceneNow("basic");
  GameObject& keep = world().CreateObject("keeper");
  world().DontDestroyOnLoad(keep);
  Ref<GameObject> hk(&keep);
  Ref<GameObject> root(world().Find("Root"));
  ASSERT_TRUE(root);
  // The same scene is loaded again, so a Root exists before and after; only the handle tells the
  // old copy from the new one.
  world().LoadSceneAsync("basic");
  Step(1);
  EXPECT_TRUE(hk);
  EXPECT_FALSE(root) << "the old scene's objects are gone";
  EXPECT_NE(world().Find("Root"), nullptr) << "the new copy is loaded";
  EXPECT_EQ(keep.scene()->name(), "DontDestroyOnLoad");
}

TEST_F(Lifecycle, AdditiveLoadAndUnload) {
  world().LoadSceneNow("basic");
  auto op = world().LoadSceneAsync("other", LoadSceneMode::Additive);
  EXPECT_FALSE(op->isDone());
  Step(1);
  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(op->error().empty());
  EXPECT_EQ(world().activeScene()->name(), "basic");
  EXPECT_NE(world().Find("Other"), nullptr);
  EXPECT_NE(world().Find("Root"), nullptr);
  Ref<GameObject> other(world().Find("Other"));
  world().UnloadSceneAsync("other");
  Step(1);
  EXPECT_FALSE(other);
  EXPECT_EQ(world().GetSceneByName("other"), nullptr);
  EXPECT_NE(world().Find("Root"), nullptr);
}

TEST_F(Lifecycle, TemplatesInstantiateWithInternalReferences) {
  TemplateRef t = world().LoadTemplate("pair");
  GameObject* g = world().Instantiate(t, {1, 2, 0}, {0, 0, 90});
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(g->transform().position().x, 1.0f);
  EXPECT_NEAR(g->transform().eulerAngles().z, 90.0f, 1e-3);
  ASSERT_EQ(g->childCount(), 1);
  // The rotation turns local (1, 0) into (0, 1); added to the parent's (1, 2) this gives (1, 3).
  auto* child = g->GetChild(0);
  EXPECT_NEAR(child->transform().position().x, 1.0f, 1e-5) << "child at local (1,0) rotated by 90 degrees";
  EXPECT_NEAR(child->transform().position().y, 3.0f, 1e-5);
  auto* spawner = g->GetComponentByName("DemoSpawner");
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->typeInfo()->DumpFields(*spawner)["target"], g->Path() + "/Arm");
}

// The update walk must not change under a component that changes the tree: each live
// component updates exactly once per frame, however the tree changed meanwhile.
TEST_F(Lifecycle, TreeChangesDuringUpdateNeitherRepeatNorSkipComponents) {
  // Both pointers are used without a null check, so they must be set before the first Step. The
  // toggler sits between early and the later roots, so it changes the tree on both sides of the
  // walk's current place.
  struct Toggler : Component {
    GameObject* off = nullptr;
    GameObject* on = nullptr;
    void Update() override {
      off->SetActive(!off->activeSelf());
      on->SetActive(true);
      (void)Camera::main();  // rebuilds the cached lists from the changed tree
    }
  };
  GameObject& early = world().CreateObject("early");
  Add(early, "early");
  early.SetActive(false);
  GameObject& t = world().CreateObject("toggler");
  auto& toggler = t.AddComponent<Toggler>();
  GameObject& b = world().CreateObject("b");
  Add(b, "b");
  for (const char* name : {"c", "d", "e"}) Add(world().CreateObject(name), name);
  toggler.off = &b;
  toggler.on = &early;
  Step(1);  // b goes off, early comes on (it starts next frame)
  Step(1);  // b comes back on
  for (const char* name : {"c", "d", "e"}) {
    const auto hooks = Only(name);
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "Update"), 2) << name;
  }
  // In the first frame the walk had already passed early when it came on, so its single Update
  // belongs to the second frame.
  const auto hooks = Only("early");
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "Update"), 1);
}

TEST_F(Lifecycle, LoadSceneNowInsideAFrameIsRefusedAndTheWalkGoesOn) {
  // Static because a local struct's methods can't use the test's automatic variables; it is
  // therefore emptied before each run.
  static std::string refused;
  struct Loader : Component {
    void Update() override {
      try {
        world().LoadSceneNow("basic");  // would free the objects this walk is visiting
      } catch (const std::logic_error& e) {
        refused = e.what();
      }
      world().LoadSceneAsync("basic");
    }
  };
  refused.clear();
  world().CreateObject("loader").AddComponent<Loader>();
  Add(world().CreateObject("after"), "after");
  Step(1);
  EXPECT_NE(refused.find("LoadSceneAsync"), std::string::npos) << refused;
  EXPECT_EQ(Only("after"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable",
                                                      "OnDestroy"}));
  ASSERT_NE(world().activeScene(), nullptr);
  EXPECT_NE(world().Find("Root/Child"), nullptr);  // the deferred load took effect at the frame's end
}

namespace {
// Keeps its object alive across loads as soon as it wakes (what the singletons do).
class KeepsItselfAlive : public Component {
 public:
  // The move happens during the load's own wake-up pass, so the scene's roots change while they
  // are being gone through.
  void Awake() override { world().DontDestroyOnLoad(gameObject()); }
};
}  // namespace

// Roots that leave their scene while it is being woken must not make the next root miss
// its wake-up.
TEST_F(Lifecycle, RootsLeavingTheirSceneOnWakeDoNotSkipTheNextRoot) {
  // The registry is shared across the process, so a repeated run finds the type already there and
  // must not add it twice.
  if (!TypeRegistry::Get().Find("KeepsItselfAlive")) TypeRegistry::Get().Add<KeepsItselfAlive>("KeepsItselfAlive");
  TempDir dir;
  const auto file = dir.path() / "keepers.json";
  std::ofstream(file) << R"({"name": "keepers", "objects": [
    {"name": "A", "components": [{"type": "KeepsItselfAlive"}]},
    {"name": "B", "components": [{"type": "KeepsItselfAlive"}]},
    {"name": "C", "components": [{"type": "KeepsItselfAlive"}]},
    {"name": "D"}]})";
  world().LoadSceneNow(file.string());
  for (const char* name : {"A", "B", "C"}) {
    ASSERT_NE(world().Find(name), nullptr) << name;
    EXPECT_EQ(world().Find(name)->scene()->name(), "DontDestroyOnLoad") << name;
  }
  EXPECT_EQ(world().Find("D")->scene()->name(), "keepers");
}

}  // namespace bh::test
