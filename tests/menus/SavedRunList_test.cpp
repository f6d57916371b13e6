// The home page's saved runs: the newest first, a row each, a click asks the game's viewer
// to play that file; files that are not replays stay out.
#include "menus/SavedRunList.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/MenuSceneFixture.h"
#include "platform/services/ReplayViewer.h"
#include "localization/TextKeys.h"
#include "platform/services/TextLocalization.h"

namespace bh::test {
namespace {

// Answers true to every request and keeps the paths in order, so a test can check which file a
// click handed over.
struct FakeViewer : IReplayViewer {
  bool Watch(const std::filesystem::path& f) override {
    asked.push_back(f);
    return true;
  }
  std::vector<std::filesystem::path> asked;
};

class SavedRunListTest : public MenuSceneTest {
 protected:
  // The temporary stream closes at the end of its statement, so the file is complete on disk
  // before the next step can scan the folder.
  void Save(const std::string& name, const std::string& text) {
    const auto dir = world().options().dataDir / SAVED_RUNS_FOLDER;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name) << text;
  }
  // The suffix is appended as it stands, so it starts with a slash, or is empty for the list
  // itself. Objects that are switched off must be found too: the tests read hidden rows through
  // it.
  GameObject* At(const std::string& path) { return world().activeScene()->FindPath("Canvas/Menu/Home/Body/SavedRuns" + path); }
  SavedRunList& list() { return *At("")->GetComponent<SavedRunList>(); }
  GameObject* Row(int i) { return At("/Rows/Row" + std::to_string(i)); }
};

TEST_F(SavedRunListTest, ListsTheNewestFirstAndAClickWatchesIt) {
  LoadMenu();
  auto viewer = std::make_shared<FakeViewer>();
  world().services().Set<IReplayViewer>(viewer);
  Step(2);
  menu().openHome();
  ASSERT_TRUE(StepUntil([&] { return At("")->activeInHierarchy(); }));
  Step(2);
  ASSERT_NE(list().rows.get(), nullptr);
  EXPECT_TRUE(list().entries().empty());
  EXPECT_TRUE(At("/Empty")->activeSelf());
  EXPECT_FALSE(Row(0)->activeSelf());

  // Left open on purpose: each file below adds its scene and result and closes the object. Both
  // runs share this savedAt, so it cannot be what puts one before the other.
  const std::string head = R"({"format": "brindlehop-replay", "version": 1, "savedAt": "2026-12-24T13:05:09", )";
  Save("20261224-130509-1-2.replay.json", head + R"("scene": "1-2", "result": {"result": "goal", "time": 12.34}, "input": []})");
  Save("20261224-140000-Bounus_1.replay.json",
       head + R"("scene": "content/packages/stage/bounus1/scenes/Bounus_1.json", "result": {"result": "death"}, "input": []})");
  // Its name is the newest of all, so it would take row 0 if the name alone were enough.
  Save("20261224-150000-x.replay.json", "not json");
  Save("notes.txt", "{}");
  // Nothing tells the list about new files; it has to reach its next rescan, counted here at 60
  // steps to a second with two to spare.
  Step(static_cast<int>(SavedRunList::RESCAN_SECONDS * 60) + 2);

  ASSERT_EQ(list().entries().size(), 2u) << "the broken file and the other file stay out";
  // The scene's path is cut down to its stage, "death" reads Miss, and a result without a time
  // leaves the seconds out.
  EXPECT_EQ(list().entries()[0].label, "Bonus 1  Miss  2026-12-24 13:05");
  EXPECT_EQ(list().entries()[1].label, "1-2  Goal  12.3 s  2026-12-24 13:05");
  EXPECT_FALSE(At("/Empty")->activeSelf());
  EXPECT_TRUE(Row(0)->activeSelf());
  EXPECT_TRUE(Row(1)->activeSelf());
  EXPECT_FALSE(Row(2)->activeSelf());
  EXPECT_EQ(Row(1)->GetChild(0)->GetComponent<Text>()->text, list().entries()[1].label);

  Row(1)->GetComponent<Button>()->Click();
  ASSERT_EQ(viewer->asked.size(), 1u);
  EXPECT_EQ(viewer->asked[0].filename(), "20261224-130509-1-2.replay.json");

  // Without a viewer (a headless run) a click asks nothing and says why.
  world().services().Remove<IReplayViewer>();
  // Entry 0 still exists, so the refusal comes from the missing viewer and not from the index.
  EXPECT_FALSE(list().Watch(0));

  // In Japanese a row reads Japanese throughout: the bonus stage by its button's name, seconds as 秒.
  world().services().Get<ITextLocalization>()->SetCurrentLanguage("ja");
  world().services().Get<ITextLocalization>()->LoadLocalizedText();
  ASSERT_TRUE(StepUntil([&] { return Localize(TextKeys::SAVED_RUN_GOAL) == "ゴール"; }));
  const auto run = nlohmann::json::parse(
      R"({"scene": "Bounus_2", "result": {"result": "goal", "time": 95.3}, "savedAt": "2026-12-24T16:52:00"})");
  EXPECT_EQ(SavedRunList::RowLabel(run), "ボーナス2  ゴール  95.3秒  2026-12-24 16:52");
}

}  // namespace
}  // namespace bh::test
