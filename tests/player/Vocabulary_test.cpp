// Every tag used by the game's scenes and templates is one of the game's tags.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "common/TestWorld.h"

namespace bh::test {
namespace {

void CollectTags(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    // Only string values count as tags. The walk goes on into the children even after a match,
    // since nested objects carry tags of their own.
    if (auto it = j.find("tag"); it != j.end() && it->is_string()) out.insert(it->get<std::string>());
    for (auto& [k, v] : j.items()) CollectTags(v, out);
  } else if (j.is_array()) {
    for (auto& v : j) CollectTags(v, out);
  }
}

TEST(Vocabulary, ContentUsesOnlyKnownTags) {
  const auto root = GameContent();
  std::set<std::string> known;
  const auto doc = nlohmann::json::parse(std::ifstream(root / "tags.json"));
  for (auto& t : doc.at("tags")) known.insert(t.get<std::string>());
  // Proves that the list was really read before other tags are judged by it.
  ASSERT_TRUE(known.count("RocketCancel"));
  for (const char* folder : {"scenes", "templates"}) {
    for (auto& e : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (e.path().extension() != ".json") continue;
      // A fresh set per file reports a tag once for each file that uses it, so the failure names
      // every file to mend.
      std::set<std::string> used;
      CollectTags(nlohmann::json::parse(std::ifstream(e.path())), used);
      for (auto& t : used) EXPECT_TRUE(known.count(t)) << e.path() << " uses unknown tag " << t;
    }
  }
}

}  // namespace
}  // namespace bh::test
