/*
 * Checks the table of best combos that is kept in memory and in a JSON file. Entries are found by
 * story name and stage number; each input also reaches the file with no separate save call, and
 * DataLoad reads it back. Make() builds the world and must run first in each test. The load tests
 * also check that a file without a usable table leaves the one in memory alone.
 */
#include "stage/GameDataController.h"

#include "common/TestWorld.h"
#include "platform/services/FileSystem.h"

namespace bh::test {

class ComboRecord : public WorldTest {
 protected:
  GameDataController& Make() {
    MakeWorld();
    return world().CreateObject("GameDataController").AddComponent<GameDataController>();
  }
  std::filesystem::path File() const { return data_.path() / GameDataController::JSON_DATA_FILE_PATH; }
};

TEST_F(ComboRecord, MissingFileIsCreatedEmpty) {
  auto& c = Make();
  // The row is added straight to the list and so never reaches the file; finding it after the load
  // shows that the table was not cleared.
  c.m_maxComboDataList.push_back({"x", 1, 2});
  EXPECT_TRUE(c.DataLoad());
  EXPECT_TRUE(std::filesystem::exists(File()));
  EXPECT_EQ(std::filesystem::file_size(File()), 0u);
  EXPECT_EQ(c.m_maxComboDataList.size(), 1u);  // an empty file yields no table
}

TEST_F(ComboRecord, RoundTripInTheFileForm) {
  auto& c = Make();
  // The third call replaces the first entry in place: 12 becomes 7 and stage 3 still comes before
  // stage 4 in the file.
  c.MaxComboDataInput("story1", 3, 12);
  c.MaxComboDataInput("story1", 4, 5);
  c.MaxComboDataInput("story1", 3, 7);  // replaced, even when lower
  std::string text;
  ASSERT_TRUE(ReadFile(File(), text));
  EXPECT_EQ(text,
            "{\n    \"comboDataList\": [\n        {\n            \"storyName\": \"story1\",\n            \"stageNum\": 3,\n"
            "            \"maxCombo\": 7\n        },\n        {\n            \"storyName\": \"story1\",\n"
            "            \"stageNum\": 4,\n            \"maxCombo\": 5\n        }\n    ]\n}");
  // Emptying the list makes sure that the values below come from the file. An unknown story reads
  // as 0.
  c.m_maxComboDataList.clear();
  ASSERT_TRUE(c.DataLoad());
  EXPECT_EQ(c.GetMaxComboNum("story1", 3), 7);
  EXPECT_EQ(c.GetMaxComboNum("story1", 4), 5);
  EXPECT_EQ(c.GetMaxComboNum("story2", 3), 0);
}

TEST_F(ComboRecord, MalformedFileIsLeftAndTableKept) {
  auto& c = Make();
  // The text breaks off inside an entry. The load must return false and must not write over the
  // file, which is compared again at the end.
  ASSERT_TRUE(WriteFileAtomic(File(), "{\"comboDataList\": [ {\"storyName\": "));
  c.m_maxComboDataList.push_back({"kept", 1, 9});
  EXPECT_FALSE(c.DataLoad());
  EXPECT_EQ(c.GetMaxComboNum("kept", 1), 9);
  std::string text;
  ASSERT_TRUE(ReadFile(File(), text));
  EXPECT_EQ(text, "{\"comboDataList\": [ {\"storyName\": ");
}

TEST_F(ComboRecord, OneInstance) {
  auto& first = Make();
  // The first instance gets a step to settle before the second arrives; after the next step only
  // one may remain.
  Step();
  EXPECT_EQ(&GameDataController::instance(), &first);
  world().CreateObject("Second").AddComponent<GameDataController>();
  Step();
  EXPECT_EQ(world().FindObjectsOfType<GameDataController>().size(), 1u);
}

}  // namespace bh::test
