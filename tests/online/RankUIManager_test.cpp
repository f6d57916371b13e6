// The menu's ranking browser page (templates/menus/ranking_page): the stage chosen in the
// settings panel, its time or score ranking in the rows, ties, the own row, and the entry a
// scripted clear of "sandbox-goal" files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "common/RankingPageFixture.h"
#include "common/TestWorld.h"
#include "localization/ContentFolderTextSource.h"
#include "online/DatabaseManager.h"
#include "online/RankUIManager.h"
#include "online/RankingContentView.h"
#include "platform/core/GameObject.h"
#include "platform/services/ReplayViewer.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace bh::test {

using RankUIManagerTest = RankingPageTest;

TEST_F(RankUIManagerTest, ListsSortedWithTiesAndTheOwnRow) {
  OpenPage();
  ASSERT_TRUE(ui);
  EXPECT_EQ(ui->rankingContentList.size(), 100u);
  EXPECT_TRUE(ui->RankSetting->activeSelf());
  EXPECT_FALSE(ui->RankView->activeSelf());
  Put({"Ranking", "2", "3"}, {{"a", {{"clearTime", 30}, {"score", 500}, {"userName", "A"}}},
                              {"b", {{"clearTime", 30}, {"score", 900}, {"userName", "B"}}},
                              {"c", {{"clearTime", 10}, {"score", 500}, {"userName", "C"}}},
                              {me(), {{"clearTime", 125}, {"score", 700}, {"userName", "Me"}}}});
  Choose(true, "2", "3");
  ui->RankingScoreShow();
  EXPECT_TRUE(ui->RankView->activeSelf());
  Step(3);
  // Highest first; equal scores keep the order the database delivered them in.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 B 900", "2 Me 700", "3 A 500", "4 C 500"}));
  EXPECT_EQ(Self(), "<b>2</b> Me 700");
  EXPECT_EQ(ui->rankTitleText->text.find("<color=#ffff00>"), 0u);

  ui->ShowSetting();
  Choose(false, "2", "3");
  ui->RankingTimeShow();
  Step(3);
  // Fastest first; equal times in the delivered order; times as "02:05".
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 C 00:10", "2 A 00:30", "3 B 00:30", "4 Me 02:05"}));
  EXPECT_EQ(Self(), "4 Me 02:05");
  EXPECT_EQ(ui->stageTitleText->text, "Stage <color=#ffff00>2</color> - <color=#ffff00>3</color>");
}

// A tap on a row hands the replay behind its figure to the game's replay viewer.
TEST_F(RankUIManagerTest, ATappedRowIsWatchedThroughTheReplayViewer) {
  struct Viewer : IReplayViewer {
    bool Watch(const std::filesystem::path&) override { return false; }
    bool WatchPacked(const std::string& packed) override {
      watched.push_back(packed);
      return true;
    }
    std::vector<std::string> watched;
  };
  OpenPage();
  ASSERT_TRUE(ui);
  auto viewer = std::make_shared<Viewer>();
  world().services().Set<IReplayViewer>(viewer);
  Put({"Ranking", "2", "3"}, {{"a", {{"clearTime", 30}, {"score", 500}, {"userName", "A"}}},
                              {"b", {{"clearTime", 40}, {"score", 900}, {"userName", "B"}}}});
  Put({"RankingReplay", "2", "3"}, {{"a", {{"time", "A-TIME"}}}, {"b", {{"time", "B-TIME"}, {"score", "B-SCORE"}}}});
  auto tap = [&](std::size_t row) {
    ui->rankingContentList[row]->GetComponent<Button>()->Click();
    Step(2);
  };
  Choose(false, "2", "3");
  ui->RankingTimeShow();
  Step(3);
  tap(0);
  tap(1);
  ui->ShowSetting();
  Choose(true, "2", "3");
  ui->RankingScoreShow();
  Step(3);
  tap(0);
  tap(1);
  // Time rows watch the time's run; score rows the score's, or the time's when one run gave both.
  EXPECT_EQ(viewer->watched, (std::vector<std::string>{"A-TIME", "B-TIME", "B-SCORE", "A-TIME"}));
}

TEST_F(RankUIManagerTest, TwentyRowsAtMostAndNoOwnRowBeyondThem) {
  OpenPage();
  nlohmann::json entries = nlohmann::json::object();
  for (int i = 0; i < 25; ++i) entries["p" + std::to_string(100 + i)] = {{"clearTime", 10 + i}, {"score", 1}, {"userName", "n"}};
  entries[me()] = {{"clearTime", 99}, {"score", 1}, {"userName", "Me"}};
  Put({"Ranking", "4", "2"}, entries);
  Choose(false, "4", "2");
  ui->RankingTimeShow();
  Step(3);
  EXPECT_EQ(Rows().size(), 20u);
  EXPECT_EQ(Self(), "hidden");
  // One page of ten fits the view; the rows below it are neither drawn nor touched.
  auto drawn = [&](int i) { return ui->rankingContentList[static_cast<std::size_t>(i)]->rankText->enabled(); };
  EXPECT_TRUE(drawn(9));
  EXPECT_FALSE(drawn(10));
  // At the bottom of page 1 the next-page button appears and grows the list by ten rows.
  ui->OnScroll(0.5f);
  EXPECT_FALSE(ui->nextButton->activeSelf());
  ui->OnScroll(0.0f);
  ASSERT_TRUE(ui->nextButton->activeSelf());
  const float height = ui->content->sizeDelta.y;
  ui->OnClickNextScore();
  EXPECT_EQ(ui->page(), 2);
  EXPECT_EQ(ui->content->sizeDelta.y, height + 10 * ui->rowHeight);
  ui->OnScroll(0.0f);
  EXPECT_FALSE(ui->nextButton->activeSelf());

  // Bonus stages: the time dropdown's "Bo" is chapter 101; nobody ranked: no rows, no own row.
  Choose(false, "Bo", "2");
  ui->RankingTimeShow();
  Step(3);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Self(), "hidden");
  EXPECT_EQ(ui->stageTitleText->text, "Stage <color=#ffff00>Bonus</color> - <color=#ffff00>2</color>");
}

TEST_F(RankUIManagerTest, ShowsTheEntryAScriptedClearFiled) {
  ::setenv("BRINDLEHOP_CONTENT", GameContent().c_str(), 1);
  RunOptions o;
  o.scene = "sandbox-goal";
  o.frames = 420;
  o.inputFile = (std::filesystem::path(BH_TEST_DIR) / "fixtures" / "input" / "sandbox_goal_clear_to_menu.json").string();
  o.dumpFile = "";
  o.dataDir = data_.path();
  ASSERT_EQ(RunHeadless(o), 0);
  ::unsetenv("BRINDLEHOP_CONTENT");
  OpenPage();
  Choose(true, "2", "3");
  ui->RankingScoreShow();
  Step(3);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Self(), "<b>1</b> " + DatabaseManager::Instance->playerData->userName + " 950");
  ui->ShowSetting();
  Choose(false, "2", "3");
  ui->RankingTimeShow();
  Step(3);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].substr(0, 2), "1 ");
}

}  // namespace bh::test
