// The code names every key it looks up in TextKeys.h, where content validation sees it:
// a key written as a literal at a lookup anywhere under src/ must be listed there.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "localization/TextKeys.h"
#include "platform/services/FileSystem.h"

namespace bh::test {

namespace fs = std::filesystem;

TEST(TextKeys, LiteralKeysAtLookupsAreListed) {
  const auto listed = TextKeys::CodeTextKeys();
  const std::set<std::string> keys(listed.begin(), listed.end());
  EXPECT_EQ(keys.size(), listed.size()) << "a key is listed twice";
  const std::regex lookup(R"((?:Localize|GetLocalizedValue|ReloadLocalizeText)\(\s*"([A-Z0-9_]+)\")");
  const fs::path src = fs::path(BH_TEST_DIR).parent_path() / "src";
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    const auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::string text;
    ASSERT_TRUE(ReadFile(e.path(), text));
    ++files;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), lookup); it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(keys.contains((*it)[1].str())) << e.path() << " looks up \"" << (*it)[1] << "\", which TextKeys.h does not list";
  }
  EXPECT_GT(files, 100);
}

}  // namespace bh::test
