/*
 * Writes small broken scene and template files to a temporary folder, loads them, and checks the
 * error that comes back: the file it names, the JSON path inside it, or the message. The tests go
 * through LoadFails, which writes scenes/s.json, builds a new world on the folder and hands back
 * the caught ContentError. Templates that a scene refers to must be written before that call.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/TestWorld.h"
#include "platform/core/ContentError.h"
#include "platform/core/SceneLoader.h"

namespace bh::test {

namespace fs = std::filesystem;

class SceneLoading : public WorldTest {
 protected:
  // The temporary stream closes with its statement, so the file is complete before a load reads
  // it.
  void Write(const std::string& rel, const std::string& text) {
    const fs::path p = dir_.path() / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  /// Loads scenes/s.json holding `objects`; the problem it reports (ADD_FAILURE when none).
  ContentError LoadFails(const std::string& objects) {
    // Each call replaces s.json and the world, so one test can try many inputs. When the load
    // succeeds, the empty error returned makes the caller's own comparisons fail as well.
    Write("scenes/s.json", R"({"objects": )" + objects + "}");
    MakeWorld(dir_.path());
    try {
      world().LoadSceneNow("s");
      ADD_FAILURE() << objects << ": loaded";
    } catch (const ContentError& e) {
      return e;
    }
    return ContentError("", "", "");
  }
  TempDir dir_;
};

// Values that used to be coerced into something else load as errors at their place.
TEST_F(SceneLoading, WronglyTypedAndOutOfRangeValuesAreRefused) {
  struct Case {
    const char* what;
    std::string objects;
    const char* place;
  };
  // Puts one component on one object, so a bad field sits at /objects/0/components/0/fields/ plus
  // its name.
  auto with = [](const std::string& type, const std::string& fields) {
    return R"([{"name": "A", "components": [{"type": ")" + type + R"(", "fields": )" + fields + "}]}]";
  };
  // Several values sit past a limit: 2147483648 is 2^31, one more than an int holds, and
  // 9007199254740992 is 2^53, whose low 32 bits are zero, so cutting it to an int would give a
  // valid-looking layer 0.
  const Case cases[] = {
      {"a number for a bool", R"([{"name": "A", "active": 9223372036854775808}])", "/objects/0/active"},
      {"a number for a component bool", with("BoxCollider2D", R"({"isTrigger": 1})"), "/objects/0/components/0/fields/isTrigger"},
      {"an int past its range", with("Canvas", R"({"sortingOrder": 2147483648})"), "/objects/0/components/0/fields/sortingOrder"},
      {"a fraction for an int", with("Canvas", R"({"sortingOrder": 2.5})"), "/objects/0/components/0/fields/sortingOrder"},
      {"a layer that wrapped to 0", R"([{"name": "A", "layer": 9007199254740992}])", "/objects/0/layer"},
      {"an enum number without a name", with("Rigidbody2D", R"({"bodyType": 99})"), "/objects/0/components/0/fields/bodyType"},
      {"a negative mass", with("Rigidbody2D", R"({"mass": -1})"), "/objects/0/components/0/fields/mass"},
      {"unknown constraint bits", with("Rigidbody2D", R"({"constraints": 8})"), "/objects/0/components/0/fields/constraints"},
      {"a float past the float range", R"([{"name": "A", "position": [0, 1e39, 0]}])", "/objects/0/position/1"},
  };
  for (const Case& c : cases) {
    const ContentError e = LoadFails(c.objects);
    EXPECT_EQ(e.file, "content/scenes/s.json") << c.what;
    EXPECT_EQ(e.place, c.place) << c.what << ": " << e.what();
  }
}

TEST_F(SceneLoading, TemplateCycleIsReportedWithItsChain) {
  Write("templates/a.json", R"({"root": {"name": "A", "children": [{"template": "b"}]}})");
  Write("templates/b.json", R"({"root": {"name": "B", "children": [{"name": "x", "template": "a"}]}})");
  const ContentError e = LoadFails(R"([{"template": "a"}])");
  EXPECT_EQ(e.file, "content/templates/b.json");
  EXPECT_EQ(e.place, "/root/children/0/template");
  EXPECT_NE(e.message.find("a -> b -> a"), std::string::npos) << e.what();
  // The validator's own build of the template stops the same way.
  SceneLoader loader(world(), world().content());
  // CheckTemplate returns its problems instead of throwing, and starting from b turns the chain
  // round.
  const auto problems = loader.CheckTemplate("b");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("b -> a -> b"), std::string::npos) << problems[0].what();
}

// Each file stays shallow; the chain of templates is what nests objects too deep.
TEST_F(SceneLoading, DeepNestingThroughTemplatesIsRefusedBeforeTheStackRunsOut) {
  // Each template wraps its content in 40 levels, and the innermost one names the next template,
  // from t0 to t4. Five times 40 gives 200 levels, past the limit of 128, while no single file
  // comes near it.
  for (int t = 0; t < 5; ++t) {
    std::string nested = t < 4 ? R"({"template": "t)" + std::to_string(t + 1) + R"("})" : R"({"name": "leaf"})";
    for (int i = 0; i < 40; ++i) nested = R"({"children": [)" + nested + "]}";
    Write("templates/t" + std::to_string(t) + ".json", R"({"root": )" + nested + "}");
  }
  const ContentError e = LoadFails(R"([{"template": "t0"}])");
  EXPECT_NE(e.message.find("nested deeper than 128"), std::string::npos) << e.what();
}

TEST_F(SceneLoading, MissingTemplateIsNamedWhereTheSceneNamesIt) {
  const ContentError field = LoadFails(
      R"([{"name": "A", "components": [{"type": "DemoSpawner", "fields": {"prefab": "demo/none"}}]}])");
  EXPECT_EQ(field.file, "content/scenes/s.json");
  EXPECT_EQ(field.place, "/objects/0/components/0/fields/prefab");
  EXPECT_EQ(field.message, "unknown template \"demo/none\"");
  const ContentError entry = LoadFails(R"([{"template": "demo/none"}])");
  EXPECT_EQ(entry.file, "content/scenes/s.json");
  EXPECT_EQ(entry.place, "/objects/0/template");
}

TEST_F(SceneLoading, ControlCharactersInContentStayOnOneLine) {
  // The raw string leaves the escapes to the JSON parser, so the key really holds a newline and an
  // escape character; the message must write them out again as visible text.
  const ContentError e = LoadFails(R"([{"name": "A", "ta\ng\u001b": 1}])");
  const std::string line = e.what();
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
  EXPECT_NE(line.find("ta\\ng\\u001b"), std::string::npos) << line;
}

}  // namespace bh::test
