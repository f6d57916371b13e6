/*
 * Steps an Animator through a small probe controller and checks what comes out: the current state,
 * the normalized time, the operations called by clip events and the field set by a property track.
 * Controller files reach components by registered name, so the probe types reflect their members
 * and are registered before such a file is used. Tests mostly set parameters, step, then read the
 * state, since transitions are taken during a step. The last tests give broken controllers to the
 * parser and to the content validator and check the place each error names.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/ContentValidator.h"
#include "app/Snapshot.h"
#include "common/TestWorld.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"

namespace bh::test {

// Receives the probe controller's events and property track.
class AnimProbe : public Component {
 public:
  // Written by the controller's property track, not by an operation; the vectors below are filled
  // by events.
  bool isDeath = false;
  // Each call appends, so an event delivered twice shows up as a second entry and not just as the
  // same value.
  std::vector<int> shots;
  std::vector<std::string> notes;
  std::vector<float> scales;
  void Shot(int n) { shots.push_back(n); }
  void Note(std::string s) { notes.push_back(std::move(s)); }
  void Scale(float f) { scales.push_back(f); }
  // The strings are the names a controller file uses. The three operations take an int, a string
  // and a float, so each kind of event argument is covered.
  static void Reflect(TypeBuilder<AnimProbe>& b) {
    b.Field("isDeath", &AnimProbe::isDeath);
    b.Operation("Shot", &AnimProbe::Shot).Operation("Note", &AnimProbe::Note).Operation("Scale", &AnimProbe::Scale);
  }
};

// Plays another state from inside an event.
class AnimSwitcher : public Component {
 public:
  // Shares the operation name with AnimProbe, so one event in the clip reaches both components and
  // the state changes halfway through its delivery.
  void Shot(int) { GetComponent<Animator>()->Play("Run"); }
  static void Reflect(TypeBuilder<AnimSwitcher>& b) { b.Operation("Shot", &AnimSwitcher::Shot); }
};

// Swaps the animator's controller from inside an event.
class AnimSwapper : public Component {
 public:
  void Shot(int) {
    auto* a = GetComponent<Animator>();
    // The parameter read that follows uses the animator with its new path while the old
    // controller's event is still being delivered.
    a->controller.path = "animations/latch";
    (void)a->GetBool("Open");
  }
  static void Reflect(TypeBuilder<AnimSwapper>& b) { b.Operation("Shot", &AnimSwapper::Shot); }
};

class AnimatorTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // SetUp runs for each test but the registry outlives them, so the type is added only when it
    // is not there yet.
    if (!TypeRegistry::Get().Find("AnimProbe")) TypeRegistry::Get().Add<AnimProbe>("AnimProbe");
    // Its own content folder: the probe controller names a test-only component type.
    MakeWorld(std::filesystem::path(BH_TEST_DIR) / "fixtures" / "anim-content");
    GameObject& g = world().CreateObject("hero");
    probe = &g.AddComponent<AnimProbe>();
    anim = &g.AddComponent<Animator>();
    anim->controller.path = "animations/probe";
  }
  // Converts seconds to frames of 1/60 s, so 0.45 becomes 27 steps. Rounding matters: a float
  // product just under a whole number would lose a frame if truncated.
  void Seconds(float s) { Step(static_cast<int>(std::lround(s * 60.0f))); }
  AnimProbe* probe = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ParametersDriveTransitionsWithAllConditions) {
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_TRUE(anim->GetBool("Armed"));  // default from the file
  anim->SetBool("Armed", false);
  anim->SetFloat("Speed", 1.0f);
  Step();
  EXPECT_EQ(anim->currentStateName(), "Idle") << "one condition of two holds";
  // Speed still holds 1 from before, so restoring Armed alone completes the pair of conditions.
  anim->SetBool("Armed", true);
  Step();
  EXPECT_EQ(anim->currentStateName(), "Run");
  anim->SetFloat("Speed", 0.0f);
  Step();
  EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
  Step();
  anim->SetTrigger("Hit");
  Step();
  EXPECT_EQ(anim->currentStateName(), "Hurt");
  // A trigger left set would restart Hurt here and add a second "ouch" to the notes checked at the
  // end.
  Step();
  EXPECT_EQ(anim->currentStateName(), "Hurt") << "the any-state transition does not fire again";
  Seconds(0.5f);
  EXPECT_EQ(anim->currentStateName(), "Idle") << "exit time ends the clip";
  Seconds(1.0f);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(probe->notes, (std::vector<std::string>{"ouch"})) << "time-0 event fires once on entry";
}

TEST_F(AnimatorTest, EventsCallOperationsWithTheirArgumentOncePerPass) {
  // 27 frames end at 0.45 s, just short of the event at 0.5; the next 6 reach 0.55 s and pass it.
  // Another 60 frames reach 1.55 s, which takes in the second pass.
  Seconds(0.45f);
  EXPECT_TRUE(probe->shots.empty());
  Seconds(0.1f);
  EXPECT_EQ(probe->shots, (std::vector<int>{3}));
  Seconds(1.0f);  // the looping state passes 0.5 again
  EXPECT_EQ(probe->shots, (std::vector<int>{3, 3}));
}

TEST_F(AnimatorTest, PropertyTrackSetsTheFieldAtTheEndOfTheClip) {
  anim->SetInteger("Combo", 9);
  Step();
  ASSERT_EQ(anim->currentStateName(), "Death");
  // With the step above this makes 25 frames, enough for the scale event but not for the end of
  // the clip; 12 more frames pass the end and set the field.
  Seconds(0.4f);
  EXPECT_FALSE(probe->isDeath);
  EXPECT_EQ(probe->scales, (std::vector<float>{0.5f}));
  Seconds(0.2f);
  EXPECT_TRUE(probe->isDeath);
}

TEST_F(AnimatorTest, SpeedZeroFreezesTimeTransitionsAndEvents) {
  Seconds(0.25f);
  const float before = anim->normalizedTime();
  anim->SetSpeed(0.0f);
  anim->SetFloat("Speed", 1.0f);
  // Two seconds would carry the clip past its event at 0.5 and Speed now satisfies the way to Run,
  // so either one getting through would show below.
  Seconds(2.0f);
  EXPECT_EQ(anim->normalizedTime(), before);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_TRUE(probe->shots.empty());
  anim->SetSpeed(1.0f);
  // The Speed set while frozen was kept, so the first moving frame takes the transition.
  Step();
  EXPECT_EQ(anim->currentStateName(), "Run");
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsItsStateAndStandsStill) {
  Seconds(0.25f);
  const float before = anim->normalizedTime();
  anim->SetEnabled(false);
  Seconds(1.0f);
  EXPECT_EQ(anim->normalizedTime(), before);
  EXPECT_TRUE(probe->shots.empty());
  anim->SetEnabled(true);
  // 15 frames before the pause and 18 after it make 0.55 s of clip time, just past the event. The
  // disabled second adds nothing, or there would be more than one shot.
  Seconds(0.3f);
  EXPECT_EQ(probe->shots, (std::vector<int>{3}));
}

TEST_F(AnimatorTest, PlayJumpsToTheStartOfAStateAndIgnoresUnknownOnes) {
  Seconds(0.3f);
  anim->Play("Death");
  // Read without a step in between: Play changes the state and resets the time within the call.
  EXPECT_EQ(anim->currentStateName(), "Death");
  EXPECT_EQ(anim->normalizedTime(), 0.0f);
  std::vector<std::string> warnings;
  auto sub = Log::Subscribe([&](LogLevel l, std::string_view m, std::string_view) {
    if (l == LogLevel::Warning) warnings.emplace_back(m);
  });
  anim->Play("Nowhere");
  EXPECT_EQ(anim->currentStateName(), "Death");
  // Asserted, not just expected, because the next line indexes the first warning.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Nowhere"), std::string::npos);
}

TEST_F(AnimatorTest, EventThatPlaysAnotherStateReachesEveryReceiverThenStops) {
  if (!TypeRegistry::Get().Find("AnimSwitcher")) TypeRegistry::Get().Add<AnimSwitcher>("AnimSwitcher");
  // Order matters: the switcher is added after the first probe and before the second, so one
  // receiver sits on each side of the state change.
  probe->gameObject().AddComponent<AnimSwitcher>();
  auto& second = probe->gameObject().AddComponent<AnimProbe>();
  // Stops right after the frame that delivered the event, so the checks below see the state as
  // that frame left it. The bound of 60 frames keeps a lost event from looping forever.
  for (int i = 0; i < 60 && probe->shots.empty(); ++i) Step();
  EXPECT_EQ(probe->shots, (std::vector<int>{3}));
  EXPECT_EQ(second.shots, (std::vector<int>{3})) << "receivers after the switch still get the event";
  EXPECT_EQ(anim->currentStateName(), "Run");
  EXPECT_EQ(anim->normalizedTime(), 0.0f) << "no transition or time after the switch in that frame";
}

TEST_F(AnimatorTest, EventThatSwapsTheControllerEndsTheFrameSafely) {
  if (!TypeRegistry::Get().Find("AnimSwapper")) TypeRegistry::Get().Add<AnimSwapper>("AnimSwapper");
  probe->gameObject().AddComponent<AnimSwapper>();
  for (int i = 0; i < 60 && probe->shots.empty(); ++i) Step();
  EXPECT_EQ(anim->currentStateName(), "Shut") << "the new controller starts in its default state";
  EXPECT_EQ(anim->normalizedTime(), 0.0f);
  Seconds(0.3f);
  EXPECT_EQ(anim->currentStateName(), "Opened");
  EXPECT_TRUE(anim->GetBool("Open"));
}

TEST_F(AnimatorTest, DumpShowsStateAndParameters) {
  anim->SetFloat("Speed", 0.25f);
  Step();
  json snap = SnapshotWorld(world());
  json a;
  // Walks the objects of the first scene and keeps the animator entry found; the assertion below
  // prints the whole dump if there was none.
  for (auto& o : snap["scenes"][0]["objects"])
    for (auto& c : o["components"])
      if (c["type"] == "Animator") a = c["animator"];
  ASSERT_TRUE(a.is_object()) << snap.dump(1);
  EXPECT_EQ(a["state"], "Idle");
  // 0.25 is exact in binary, so the float parameter compares equal to the double literal. It is
  // also too low to leave Idle for Run.
  EXPECT_EQ(a["parameters"]["Speed"], 0.25);
  EXPECT_EQ(a["parameters"]["Armed"], true);
  EXPECT_EQ(a["parameters"]["Combo"], 0);
}

TEST_F(AnimatorTest, MissingControllerIsLoggedAndParametersStillWork) {
  std::vector<std::string> errors;
  auto sub = Log::Subscribe([&](LogLevel l, std::string_view m, std::string_view) {
    if (l == LogLevel::Error) errors.emplace_back(m);
  });
  GameObject& g = world().CreateObject("window");
  auto& a = g.AddComponent<Animator>();
  a.controller.path = "animations/absent";
  a.SetBool("Open", true);
  Step();
  // Setting a parameter and stepping both touch the animator, yet the absent file is reported once
  // only.
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(a.GetBool("Open"));
  EXPECT_EQ(a.currentStateName(), "");
}

// One rejected document: a label for failure messages, the JSON text, and the JSON pointer the
// error has to carry.
struct BadController {
  const char* what;
  const char* doc;
  const char* pointer;
};

TEST(AnimatorController, MalformedFilesNameTheProblemPlace) {
  // This test has no fixture to register the probe, and the wrong-value case needs it: with the
  // type unknown, the error would point at the component instead of the value.
  if (!TypeRegistry::Get().Find("AnimProbe")) TypeRegistry::Get().Add<AnimProbe>("AnimProbe");
  const BadController cases[] = {
      {"unknown state in a transition", R"({"states":[{"name":"A"}],"transitions":[{"from":"A","to":"B","exitTime":1}]})",
       "/transitions/0/to"},
      {"unknown source state", R"({"states":[{"name":"A"}],"transitions":[{"from":"Z","to":"A","exitTime":1}]})",
       "/transitions/0/from"},
      {"unknown parameter",
       R"({"states":[{"name":"A"},{"name":"B"}],"transitions":[{"from":"A","to":"B","conditions":[{"parameter":"Go","mode":"if"}]}]})",
       "/transitions/0/conditions/0/parameter"},
      {"bad parameter type", R"({"parameters":[{"name":"P","type":"string"}],"states":[{"name":"A"}]})", "/parameters/0/type"},
      {"mode that does not fit the type",
       R"({"parameters":[{"name":"P","type":"bool"}],"states":[{"name":"A"},{"name":"B"}],"transitions":[{"from":"A","to":"B","conditions":[{"parameter":"P","mode":"greater","threshold":1}]}]})",
       "/transitions/0/conditions/0/mode"},
      {"length not a number", R"({"states":[{"name":"A","length":"long"}]})", "/states/0/length"},
      {"event outside the clip", R"({"states":[{"name":"A","length":1,"events":[{"time":2,"function":"F"}]}]})",
       "/states/0/events/0/time"},
      {"property of an unknown component",
       R"({"states":[{"name":"A","properties":[{"time":0,"component":"Nope","field":"x","value":1}]}]})",
       "/states/0/properties/0/component"},
      {"property value of the wrong type",
       R"({"states":[{"name":"A","properties":[{"time":0,"component":"AnimProbe","field":"isDeath","value":"yes"}]}]})",
       "/states/0/properties/0/value"},
      {"transition that would always fire", R"({"states":[{"name":"A"},{"name":"B"}],"transitions":[{"from":"A","to":"B"}]})",
       "/transitions/0"},
      {"no states", R"({"states":[]})", "/states"},
      {"typo in a key", R"({"states":[{"name":"A","lenght":1}]})", "/states/0/lenght"},
  };
  for (const auto& c : cases) {
    try {
      (void)AnimatorController::Parse(json::parse(c.doc), "animations/bad.json");
      // Records the failure and goes on, so one accepted document does not hide the results of the
      // cases after it.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.place, c.pointer) << c.what << ": " << e.what();
      EXPECT_EQ(e.file, "animations/bad.json");
    }
  }
}

TEST(AnimatorController, ValidatorReportsABrokenControllerFile) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "animations");
  {
    std::ofstream(dir.path() / "animations" / "ok.json") << R"({"states":[{"name":"A"}]})";
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete on disk before validation reads them.
    std::ofstream(dir.path() / "animations" / "broken.json")
        << R"({"states":[{"name":"A"}],"transitions":[{"from":"A","to":"Gone","exitTime":1}]})";
  }
  auto problems = ValidateContent(dir.path());
  // Exactly one problem also shows that ok.json raised none.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("animations/broken.json: /transitions/0/to"), std::string::npos) << problems[0];
}

}  // namespace bh::test
