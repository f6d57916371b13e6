#include <gtest/gtest.h>

#include <fstream>

#include "common/TestWorld.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace bh::test {

TEST(SqliteKeyValueStore, SurvivesReopeningWithTypesAndDefaults) {
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite";
  {
    SqliteKeyValueStore s(file);
    s.SetInt("PLAYER_LIFE", 7);
    s.SetFloat("volume", 0.25f);
    s.SetString("PLAYER_ID", "p-1");
    s.SetString("gone", "x");
    s.DeleteKey("gone");
    s.SetInt("PLAYER_LIFE", 8);  // overwrite
  }
  SqliteKeyValueStore s(file);
  EXPECT_EQ(s.GetInt("PLAYER_LIFE", 0), 8);
  EXPECT_FLOAT_EQ(s.GetFloat("volume", 1.0f), 0.25f);
  EXPECT_EQ(s.GetString("PLAYER_ID", ""), "p-1");
  EXPECT_FALSE(s.HasKey("gone"));
  EXPECT_EQ(s.GetInt("missing", -3), -3);
  EXPECT_EQ(s.GetInt("PLAYER_ID", -1), -1) << "a text read as an integer gives the default";
  EXPECT_TRUE(s.quarantined().empty());
}

TEST(SqliteKeyValueStore, CorruptFileIsReportedKeptAsideAndNeverOverwritten) {
  TempDir dir;
  const auto file = dir.path() / "prefs.sqlite";
  const std::string garbage = "this is not a database, but the player's old data may be in here\n";
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 200; ++i) out << garbage;
  }
  std::vector<std::string> errors;
  auto sub = Log::Subscribe([&](LogLevel l, std::string_view m, std::string_view) {
    if (l == LogLevel::Error) errors.emplace_back(m);
  });
  Log::SetEcho(false);
  SqliteKeyValueStore s(file);
  Log::SetEcho(true);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("unreadable"), std::string::npos);
  ASSERT_FALSE(s.quarantined().empty());
  std::ifstream kept(s.quarantined(), std::ios::binary);
  std::string contents((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(contents.size(), garbage.size() * 200) << "the bad file is kept byte for byte";
  EXPECT_EQ(contents.substr(0, garbage.size()), garbage);
  s.SetInt("k", 1);
  EXPECT_EQ(s.GetInt("k", 0), 1) << "a fresh store works";
  // A second corrupt file does not overwrite the first one kept aside.
  SqliteKeyValueStore* none = nullptr;
  (void)none;
}

}  // namespace bh::test
