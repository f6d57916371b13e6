#pragma once
// The shipped text tables and the scenes that place labels, for the tests that lay every
// label out in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/TestWorld.h"
#include "localization/LocalizationData.h"
#include "platform/services/FileSystem.h"

namespace bh::test {

/// The key -> text table of one language ("ja", "en") as shipped.
inline std::map<std::string, std::string> ReadTextTable(std::string_view code) {
  std::string text;
  const std::filesystem::path f = GameContent() / "localization" / (std::string(code) + ".json");
  EXPECT_TRUE(ReadFile(f, text)) << f;
  std::map<std::string, std::string> out;
  for (auto& item : LocalizationData::Parse(text, f.string()).items) out[item.key] = item.value;
  return out;
}

/// The content scenes whose file places any of these component types, in name order.
inline std::vector<std::filesystem::path> ScenesPlacing(std::initializer_list<std::string_view> types) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(GameContent() / "scenes")) {
    std::string text;
    if (e.path().extension() != ".json" || !ReadFile(e.path(), text)) continue;
    if (std::any_of(types.begin(), types.end(),
                    [&](std::string_view t) { return text.find("\"" + std::string(t) + "\"") != std::string::npos; }))
      out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace bh::test
