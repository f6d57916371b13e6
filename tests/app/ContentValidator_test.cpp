/*
 * Builds small content trees in a temporary directory and checks which problems the validator
 * reports and where. The link test also loads each broken scene in a real world, so that the
 * validator and the runtime loader have to name the same place. Each tree is kept valid apart from
 * the fault under test, which is why exact problem counts can be asserted.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/ContentValidator.h"
#include "common/TestWorld.h"
#include "platform/core/ContentError.h"

namespace bh::test {

namespace fs = std::filesystem;

// Edits that once passed --validate-content and left a dead knob or a silent object in the
// running game. The validator and a runtime load refuse each at the same place.
TEST(ContentValidator, LinkPassRefusesWhatTheGameCouldNotUse) {
  Log::SetEchoLevel(LogLevel::Warning);
  TempDir dir;
  const fs::path root = dir.path();
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "animations");
  // The real tag and layer tables are needed so that "Enemies" and layer 3 fail as unknown
  // entries, while "Enemy" and layer 7 pass at the end.
  fs::copy_file(GameContent() / "tags.json", root / "tags.json");
  fs::copy_file(GameContent() / "layers.json", root / "layers.json");
  std::ofstream(root / "animations" / "ok.json") << R"({"states": [{"name": "A"}]})";

  // The place is a path into the scene file. Probe is object 0 and the case's object follows it,
  // so these places start with /objects/1.
  struct Case {
    const char* what;
    std::string object;  // the second object of the scene, beside "Probe"
    const char* place;
  };
  // Wraps one binding in a button's onClick list, which puts it at index 0 in the expected place.
  auto button = [](const std::string& binding) {
    return R"({"name": "Button", "components": [{"type": "Button", "fields": {"onClick": [)" + binding + "]}}]}";
  };
  // Makes an object with a single component, so its fields are found under components/0.
  auto one = [](const std::string& type, const std::string& fields) {
    return R"({"name": "B", "components": [{"type": ")" + type + R"(", "fields": )" + fields + "}]}";
  };
  const Case cases[] = {
      {"a binding to an operation nobody declares",
       button(R"({"target": "Probe", "component": "Text", "operation": "SetTxet"})"),
       "/objects/1/components/0/fields/onClick/0/operation"},
      {"a binding whose target lacks the component",
       button(R"({"target": "Probe", "component": "Slider", "operation": "SetValue"})"),
       "/objects/1/components/0/fields/onClick/0/target"},
      {"a missing sprite", one("SpriteRenderer", R"({"sprite": "sprites/no_such_sprite"})"),
       "/objects/1/components/0/fields/sprite"},
      {"a missing sound", one("AudioSource", R"({"clip": "sound/no_such_clip"})"), "/objects/1/components/0/fields/clip"},
      {"a missing controller", one("Animator", R"({"controller": "animations/none"})"),
       "/objects/1/components/0/fields/controller"},
      {"a tag outside tags.json", R"({"name": "B", "tag": "Enemies"})", "/objects/1/tag"},
      {"a layer layers.json leaves unnamed", R"({"name": "B", "layer": 3})", "/objects/1/layer"},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same scene file, so no earlier fault can add to the count.
    std::ofstream(root / "scenes" / "s.json")
        << R"({"objects": [{"name": "Probe", "components": [{"type": "Text"}]}, )" + c.object + "]}";
    const auto problems = ValidateContent(root);
    ASSERT_EQ(problems.size(), 1u) << c.what;
    // rfind with start 0 is a prefix test: file and place must match exactly, while the message
    // after them stays free.
    EXPECT_EQ(problems[0].rfind(std::string("content/scenes/s.json: ") + c.place + ": ", 0), 0u) << c.what << ": " << problems[0];

    WorldOptions o;
    o.contentRoot = root;
    // A fresh world per case keeps a failed load from affecting the next one.
    auto world = CreateGameWorld(o);
    try {
      world->LoadSceneNow("s");
      ADD_FAILURE() << c.what << ": the game loaded it";
    } catch (const ContentError& e) {
      // The exception carries the bare place, without the file name that the validator puts in
      // front.
      EXPECT_EQ(e.place, c.place) << c.what;
    }
    // A refused scene must not stay registered half loaded.
    EXPECT_EQ(world->GetSceneByName("s"), nullptr) << c.what;
  }

  // The same fields, resolved, pass.
  std::ofstream(root / "scenes" / "s.json") << R"({"objects": [{"name": "Probe", "tag": "Enemy", "layer": 7,
      "components": [{"type": "Text"}, {"type": "SpriteRenderer", "fields": {"sprite": "sprites/player"}},
                     {"type": "AudioSource", "fields": {"clip": "sound/jump"}},
                     {"type": "Animator", "fields": {"controller": "animations/ok"}},
                     {"type": "Button", "fields": {"onClick": [{"target": "Probe", "component": "Text", "operation": "SetText"}]}}]}]})";
  // Comparing with an empty list prints any unexpected problem when it fails.
  EXPECT_EQ(ValidateContent(root), std::vector<std::string>{});
}

TEST(ContentValidator, AnimationEventsCallDeclaredOperations) {
  Log::SetEchoLevel(LogLevel::Warning);
  TempDir dir;
  fs::create_directories(dir.path() / "animations");
  std::ofstream(dir.path() / "animations" / "a.json")
      << R"({"states": [{"name": "A", "events": [{"time": 0, "function": "SetText", "string": "x"},
                                                 {"time": 0.5, "function": "Shoot"}]}]})";
  const auto problems = ValidateContent(dir.path());
  ASSERT_EQ(problems.size(), 1u);
  // The first event, SetText, is accepted; the single problem must point at index 1, Shoot.
  EXPECT_NE(problems[0].find("/states/0/events/1/function: "), std::string::npos) << problems[0];
}

}  // namespace bh::test
