// The windows that end or interrupt a stage, on the real stage template ("sandbox-goal"):
// the goal's rank lists and result, the miss window's retry and give-up, the lives window a
// retry without lives opens, and the clear-conditions texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/GameSetup.h"
#include "common/TestWorld.h"
#include "localization/ContentFolderTextSource.h"
#include "menus/AllWindowwManager.h"
#include "menus/MenuManager.h"
#include "menus/MissWindow.h"
#include "menus/ResultWindow.h"
#include "online/DatabaseManager.h"
#include "online/RankingContentView.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/LocalVideoAds.h"
#include "platform/services/SqliteJsonDatabase.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"

namespace bh::test {

// Tests reach the windows by their path under the HUD and press buttons directly, so the component
// wiring is tested without any touch input. Play fetches pc anew, so a test that loops over
// several runs takes its pointers after each call.
class StageWindowsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Log::SetEchoLevel(LogLevel::Error);
  }
  /// The stage scene with a player record; `before` runs after the record exists and before
  /// the scene's first frame (the stage played, the database's contents).
  void Play(int chapter = 2, int stage = 3, const std::function<void()>& before = {}) {
    // The order matters. The text source goes into the services of the world just made, and the
    // stage numbers go into MainStatusManager once its Instance is there, both before
    // LoadSceneNow, because windows such as the clear conditions choose their content from the
    // chapter and stage as the scene starts.
    MakeWorld(GameContent());
    world().services().Set<ITextPackageSource>(std::make_shared<ContentFolderTextSource>(GameContent()));
    PrepareDirectSceneRun(world(), "sandbox-goal");
    // ASSERT macros return from the function they stand in, so a helper that uses them has to
    // return void.
    ASSERT_TRUE(DatabaseManager::Instance && DatabaseManager::Instance->playerData);
    MainStatusManager::Instance->chapter = chapter;
    MainStatusManager::Instance->stage = stage;
    if (before) before();
    world().LoadSceneNow("sandbox-goal");
    Step(2);
    pc = world().Find("GameManager")->GetComponent<PlayerCondition>();
  }
  // The cast is unchecked and holds while the world's IVideoAds service is a LocalVideoAds. The
  // tests need the concrete type to see the running player and to press its close button.
  LocalVideoAds& Ads() { return static_cast<LocalVideoAds&>(*world().services().Get<IVideoAds>()); }
  /// By path under the HUD, inactive objects included (a closed window's buttons).
  GameObject* Hud(const std::string& path) {
    // Walks down one path segment at a time. For "A/B" the first pass looks up "A" among the HUD's
    // children and the second looks up "B" among A's. When siblings share a name the first one
    // wins, and a segment without a match makes g null, which ends the loop and returns null.
    GameObject* g = world().Find("GameManager/HUD");
    std::size_t from = 0;
    while (g && from <= path.size()) {
      // After the last slash find returns npos, the largest size_t, so min cuts the final segment
      // at the end of the path.
      const std::size_t to = std::min(path.find('/', from), path.size());
      const std::string name = path.substr(from, to - from);
      GameObject* next = nullptr;
      for (int i = 0; i < g->childCount() && !next; ++i)
        if (g->GetChild(i)->name() == name) next = g->GetChild(i);
      g = next;
      from = to + 1;
    }
    return g;
  }
  template <class T>
  T* HudComponent(const std::string& path) {
    GameObject* g = Hud(path);
    return g ? g->GetComponent<T>() : nullptr;
  }
  // Reads the Panel's own active flag, not that of its parents. A path that doesn't exist counts
  // as not shown, so a misspelt window name would pass an EXPECT_FALSE.
  bool Shown(const std::string& window) {
    GameObject* p = Hud(window + "/Panel");
    return p && p->activeSelf();
  }
  void Click(const std::string& button) {
    Button* b = HudComponent<Button>(button);
    ASSERT_TRUE(b) << button;
    b->Click();
  }
  PlayerData& record() { return *DatabaseManager::Instance->playerData; }
  std::string sceneName() { return world().activeScene() ? world().activeScene()->name() : ""; }
  void PutRanking(const DbPath& path, nlohmann::json v) {
    auto& db = static_cast<SqliteJsonDatabase&>(*world().services().Get<IJsonDatabase>());
    // UpdateNow gets a list with a single path and value; the ranking is written before the window
    // under test asks for it.
    ASSERT_TRUE(db.UpdateNow({{path, std::move(v)}}));
  }

  std::string L(const char* key) { return world().services().Get<ITextLocalization>()->GetLocalizedValue(key); }

  PlayerCondition* pc = nullptr;
};

// 1.6 s at 60 frames a second is 96 frames.
constexpr int BEFORE_DELAY = 94;

// Follows a clear from GameSet to the menu. The repeated taps on the close buttons stand for an
// impatient player and must neither skip the result window nor bank twice.
TEST_F(StageWindowsTest, GoalShowsRankListsAfterTheDelayThenResultBanksOnceAndLoadsTheMenu) {
  Play();
  const int gemBefore = record().gem, lifeBefore = record().life;
  pc->gem = 120;  // 12000 points: one bonus life
  pc->isGoal = true;
  pc->GameSet();
  // 94 frames are about 1.57 s, just short of the 1.6 s delay; the three frames after the check
  // bring it to 97, about 1.62 s, so the window must open in between.
  Step(BEFORE_DELAY);
  EXPECT_FALSE(Shown("RankShowWindow"));
  Step(3);
  ASSERT_TRUE(Shown("RankShowWindow"));
  EXPECT_TRUE(pc->isPose);
  // A pause or miss window does not open over a cleared stage.
  Click("Controls/PauseButton");
  EXPECT_FALSE(Shown("PauseWindow"));

  Click("RankShowWindow/Panel/Box/CloseButton");
  Click("RankShowWindow/Panel/Box/CloseButton");
  EXPECT_FALSE(Shown("RankShowWindow"));
  ASSERT_TRUE(Shown("ResultWindow"));
  EXPECT_EQ(HudComponent<Text>("ResultWindow/Panel/Box/Price")->text, "Coins: 0\nDiamonds: 120");
  EXPECT_EQ(HudComponent<Image>("ResultWindow/Panel/Box/Stars/Star1")->sprite.path, "sprites/ui_star_empty");

  // Two taps in one frame and a third a frame later cover both a double tap and a late one. The
  // record must grow by 120 once, not by 240 or 360.
  Click("ResultWindow/Panel/Box/CloseButton");
  Click("ResultWindow/Panel/Box/CloseButton");
  Step(1);
  Click("ResultWindow/Panel/Box/CloseButton");
  EXPECT_EQ(record().gem, gemBefore + 120);
  EXPECT_EQ(record().life, lifeBefore + 1);
  // With the frame stepped above, this is 21 frames or 0.35 s after the first close, under the 0.5
  // s wait. The next 20 make 41 frames, about 0.68 s, which is past it.
  Step(20);
  EXPECT_EQ(sceneName(), "sandbox-goal") << "the menu loads 0.5 s after closing";
  Step(20);
  EXPECT_EQ(sceneName(), "UI");
  // Read again after the scene change, so that arriving in the menu is shown to add nothing to
  // what the result window banked.
  EXPECT_EQ(record().gem, gemBefore + 120);
  EXPECT_FALSE(MainStatusManager::Instance->isBackFromBonusStage);
}

// A diamond counts 100 points here and the division drops the remainder: 99 diamonds make 9900
// points and no life, 100 make exactly 10000 and one, 300 make 30000 and three.
TEST_F(StageWindowsTest, ResultCountsBonusLivesByWholeTenThousands) {
  struct Case {
    int gem;
    int lives;
  };
  for (const Case c : {Case{99, 0}, Case{100, 1}, Case{300, 3}}) {
    SCOPED_TRACE(c.gem);
    Play();
    // Starting at 9 makes the case of three lives end at 12, so the test also shows that banking
    // itself does not stop at ten.
    record().life = 9;
    pc->gem = c.gem;
    pc->isGoal = true;
    Step(1);
    HudComponent<ResultWindow>("ResultWindow")->OpenReWindow();
    Click("ResultWindow/Panel/Box/CloseButton");
    EXPECT_EQ(record().life, 9 + c.lives);  // above ten until a lives counter clamps it
  }
}

// The doubling acts on the run's pc->gem, and the record grows when the result window closes. 30
// diamonds therefore bank as 60 after a watched video and as 30 after a skipped one.
TEST_F(StageWindowsTest, AVideoWatchedAfterAClearDoublesTheDiamondsOnceAndASkippedOneDoesNot) {
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched);
    Play();
    Step(30);  // the ad service's initialization answers
    const int gemBefore = record().gem;
    pc->gem = 30;
    HudComponent<ResultWindow>("ResultWindow")->OpenReWindow();
    Click("ResultWindow/Panel/Box/DoubleButton");
    Step(60);
    ASSERT_TRUE(Ads().player());
    // Six seconds are enough for the local video to run to its end and pay out; PressClose ends it
    // early without a reward.
    if (watched) Step(6 * 60);
    else Ads().PressClose();
    Step(60);
    EXPECT_EQ(pc->gem, watched ? 60 : 30);
    Click("ResultWindow/Panel/Box/DoubleButton");  // after a reward the offer is gone
    Step(60);
    // The second tap tells the two cases apart: no player may appear after a reward, while a
    // skipped video must bring one up again.
    EXPECT_EQ(Ads().player() != nullptr, !watched) << "a skipped video may be offered again";
    // Closes the video the second tap opened, so that it earns nothing before the result is
    // banked.
    if (Ads().player()) Ads().PressClose();
    Step(60);
    HudComponent<ResultWindow>("ResultWindow")->CloseReWindow();
    Step(2);
    EXPECT_EQ(record().gem, gemBefore + (watched ? 60 : 30));
  }
}

// The chapter decides the route of a retry: in chapter 2 the stage scene loads again directly, in
// chapter 3 the game goes to ReLoadScene first.
TEST_F(StageWindowsTest, DeathShowsMissAfterTheDelayAndRetrySpendsOneLifeAndReloads) {
  struct Case {
    int chapter;
    const char* next;
  };
  for (const Case c : {Case{2, "sandbox-goal"}, Case{3, "ReLoadScene"}}) {
    SCOPED_TRACE(c.chapter);
    Play(c.chapter, 4);
    record().life = 4;
    pc->isDeath = true;
    pc->GameDeath();
    Step(BEFORE_DELAY);
    EXPECT_FALSE(Shown("MissWindow"));
    Step(3);
    ASSERT_TRUE(Shown("MissWindow"));
    EXPECT_TRUE(pc->isPose);
    EXPECT_EQ(HudComponent<Text>("MissWindow/Panel/Box/Lives/LivesText")->text, "4");
    Click("MissWindow/Panel/Box/RetryButton");
    Click("MissWindow/Panel/Box/RetryButton");  // a double tap spends one life
    EXPECT_EQ(record().life, 3);
    Step(2);
    EXPECT_EQ(sceneName(), c.next);
    // Checked again after the scene change, because the new scene must not spend a second life: 4
    // becomes 3 and stays there.
    EXPECT_EQ(record().life, 3);
    if (c.chapter == 2) {
      // pc belongs to the scene that was just replaced, so the new scene's PlayerCondition has to
      // be looked up.
      auto* fresh = world().Find("GameManager")->GetComponent<PlayerCondition>();
      EXPECT_FALSE(fresh->isDeath);
    }
  }
}

// With no life to spend, retry opens the lives window over the miss window instead of loading a
// scene, and the count stays at 0 rather than going negative.
TEST_F(StageWindowsTest, RetryWithoutLivesOpensTheLivesWindowAndClosingItReturns) {
  Play();
  record().life = 0;
  pc->isDeath = true;
  HudComponent<MissWindow>("MissWindow")->OpenWindow();
  Click("MissWindow/Panel/Box/RetryButton");
  auto* miss = HudComponent<MissWindow>("MissWindow");
  // isAct is set while the lives window is open on top and is cleared when that window's close
  // button is pressed, as checked at the end of the test.
  EXPECT_TRUE(miss->isAct);
  EXPECT_TRUE(Shown("LivesWindow"));
  Step(3);
  EXPECT_EQ(sceneName(), "sandbox-goal");
  EXPECT_EQ(record().life, 0);

  // The local ad player's video, watched to the end, gives one life; a second tap nothing more.
  Step(30);  // the ad service's initialization answers
  Click("LivesWindow/Panel/Box/WatchButton");
  Click("LivesWindow/Panel/Box/WatchButton");
  Step(60);
  ASSERT_TRUE(Ads().player());
  Step(6 * 60);
  EXPECT_EQ(Ads().player(), nullptr);
  EXPECT_FALSE(Shown("LivesWindow"));
  // LivesResult hangs beside LivesWindow's own Panel, not inside it, so the outcome can be on
  // screen while the lives window counts as closed.
  EXPECT_TRUE(Shown("LivesWindow/LivesResult"));
  EXPECT_EQ(HudComponent<Text>("LivesWindow/LivesResult/Panel/Box/Descrip")->text, L("LIFE_RECOVERY_MESSAGE"));
  EXPECT_EQ(record().life, 1);
  // Closing the outcome returns to the miss window; so does closing the lives window.
  Click("LivesWindow/LivesResult/Panel/Box/OkButton");
  EXPECT_FALSE(Shown("LivesWindow/LivesResult"));
  EXPECT_FALSE(miss->GetComponent<Animator>()->GetBool("LiveClose"));
  EXPECT_TRUE(Shown("MissWindow"));
  HudComponent<MissWindow>("MissWindow")->OpenLive();
  // Set by hand because OpenLive is called directly here, without the retry button; the false
  // expected below then has to come from the close button.
  miss->isAct = true;
  Click("LivesWindow/Panel/Box/CloseButton");
  EXPECT_FALSE(Shown("LivesWindow"));
  EXPECT_FALSE(miss->isAct);
  EXPECT_TRUE(Shown("MissWindow"));
}

TEST_F(StageWindowsTest, GiveUpCostsNoLifeAndMarksTheWayBackFromABonusStage) {
  for (int chapter : {2, 101}) {
    SCOPED_TRACE(chapter);
    Play(chapter, 1);
    record().life = 5;
    // The pause window is driven by the same MissWindow component as the miss and rank windows,
    // here on its own HUD object.
    HudComponent<MissWindow>("PauseWindow")->OpenWindow();
    Click("PauseWindow/Panel/GiveUpButton");
    Step(2);
    EXPECT_EQ(sceneName(), "UI");
    EXPECT_EQ(record().life, 5);
    // The menu takes the mark as it starts: the home tab after a bonus stage.
    const auto* menu = world().FindObjectOfType<MenuManager>();
    ASSERT_TRUE(menu);
    // Comparing two bools checks both directions: chapter 101 must land on HOME, and chapter 2
    // must land on some other tab.
    EXPECT_EQ(menu->nowTab == MenuManager::HOME, chapter == 101);
    // The mark is already taken back when the test can look, in both rounds, so the chosen tab is
    // the evidence that it had been set.
    EXPECT_FALSE(MainStatusManager::Instance->isBackFromBonusStage);
  }
}

TEST_F(StageWindowsTest, ClearConditionsTextsFollowTheStage) {
  Play(2, 3);
  EXPECT_FALSE(Shown("ClearConditionsWindow"));
  const auto* title = HudComponent<Text>("ClearConditionsWindow/Panel/Box/Title");
  const auto* content = HudComponent<Text>("ClearConditionsWindow/Panel/Box/Content");
  EXPECT_EQ(title->text, "<size=50>" + L("CLEAR_CONDITIONS_TITLE_NORMAL") + "</size>");
  EXPECT_EQ(content->lineSpacing, -20.0f);
  EXPECT_EQ(content->text, AllWindowwManager::NormalStageConditions());
  // rfind with position 0 can match only at the start, so this is a starts-with test. It spells
  // out the opening of the text itself, because the comparison above uses the game's own function
  // on both sides.
  EXPECT_EQ(content->text.rfind("<size=40>" + L("CLEAR_CONDITIONS_1") + "\n\u3000 \u3000<size=30>(", 0), 0u) << content->text;
  Click("Controls/ConditionsButton");
  EXPECT_TRUE(Shown("ClearConditionsWindow"));
  EXPECT_TRUE(pc->isPose);
  Click("ClearConditionsWindow/Panel/Box/OkButton");
  EXPECT_FALSE(pc->isPose);

  // A bonus stage waits behind its condition; the tutorial stage sets none.
  Play(101, 2);
  // Nothing was clicked after Play: a bonus stage opens the window by itself and holds the game
  // paused until it is closed.
  EXPECT_TRUE(Shown("ClearConditionsWindow"));
  EXPECT_TRUE(pc->isPose);
  EXPECT_EQ(HudComponent<Text>("ClearConditionsWindow/Panel/Box/Content")->text,
            L("CLEAR_CONDITIONS_CONTENT_2"));
  Play(1, 1);
  EXPECT_FALSE(Shown("ClearConditionsWindow"));
  EXPECT_EQ(HudComponent<Text>("ClearConditionsWindow/Panel/Box/Content")->text, "");
}

TEST_F(StageWindowsTest, RankListsShowTheTopThreeAndTheOwnRow) {
  struct Case {
    const char* name;
    int others;       ///< entries ahead of the player (times 10 s, 20 s, ...; scores descending)
    bool own;         ///< the player has an entry, behind the others
    int shownRows;
    std::string ownRank;  ///< "" when the own row carries no rank
  };
  const Case cases[] = {
      {"empty", 0, false, 0, ""},
      {"only the player", 0, true, 1, "1"},
      {"two others", 2, false, 2, ""},
      {"three others and the player", 3, true, 3, "4"},
      {"player twenty-first", 20, true, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(2, 5, [&] {
      nlohmann::json entries = nlohmann::json::object();
      // Times rise and scores fall with i, from 10 s and 9000 points to 200 s and 7100 points for
      // the twentieth entry, so both lists rank the entries in the same order.
      for (int i = 0; i < c.others; ++i)
        entries["p" + std::to_string(100 + i)] = {{"clearTime", 10 * (i + 1)}, {"score", 9000 - 100 * i}, {"userName", "n" + std::to_string(i)}};
      // The entry is keyed by playerID, which is how the own row finds it. Its time is one step
      // behind the last of the others and its score of 100 is below theirs, so the player comes
      // last in both lists.
      if (c.own)
        entries[DatabaseManager::Instance->playerID] = {{"clearTime", 10 * (c.others + 1)}, {"score", 100}, {"userName", "me"}};
      // The path holds the chapter and stage given to Play above; the two have to be changed
      // together.
      PutRanking({"Ranking", "2", "5"}, entries);
    });
    HudComponent<MissWindow>("RankShowWindow")->OpenWindowStageRankShowWindow();
    Step(3);
    const std::string base = "RankShowWindow/Panel/Box/";
    for (const char* list : {"TimeList", "ScoreList"}) {
      SCOPED_TRACE(list);
      GameObject* rows = Hud(base + list + "/Rows");
      ASSERT_TRUE(rows);
      int shown = 0;
      // Counts active rows, so unused rows may stay in the hierarchy as long as they are switched
      // off.
      for (int i = 0; i < rows->childCount(); ++i) shown += rows->GetChild(i)->activeSelf() ? 1 : 0;
      EXPECT_EQ(shown, c.shownRows);
      if (c.shownRows > 0) {
        auto* first = rows->GetChild(0)->GetComponent<RankingContentView>();
        EXPECT_EQ(first->rankText->text, "1");
        EXPECT_EQ(first->rankText->fontSize, 80);
        const bool score = std::string(list) == "ScoreList";
        // A lone player has 10 * (0 + 1) = 10 s, the same time as the first of several others, so
        // only the expected score depends on the case.
        EXPECT_EQ(first->dataText->text, c.others ? (score ? "9000" : "00:10") : (score ? "100" : "00:10"));
      }
      auto* self = HudComponent<RankingContentView>(base + list + "/Self");
      if (c.own) {
        EXPECT_EQ(self->nameText->text, "me");
        // First place is set in bold, fourth is plain, and the twenty-first gets a blank rank
        // although the name still shows.
        EXPECT_EQ(self->rankText->text, c.ownRank.empty() ? "" : (c.ownRank == "1" ? "<b>1</b>" : c.ownRank));
      }
    }
  }
}

TEST_F(StageWindowsTest, BonusRankListShowsTimesOnlyInTheShortPanel) {
  Play(101, 1, [&] {
    // "Bounus" is the key the window reads for bonus stages, so the spelling has to stay as it is.
    // The entry has no score, and its 75 s must show as 01:15.
    PutRanking({"Ranking", "Bounus", "1"}, {{"a", {{"clearTime", 75}, {"userName", "A"}}}});
  });
  record().isEasyMode = true;
  HudComponent<MissWindow>("RankShowWindow")->OpenWindowStageRankShowWindow();
  Step(3);
  EXPECT_EQ(HudComponent<RectTransform>("RankShowWindow/Panel/Box")->sizeDelta.y, 900.0f);
  EXPECT_FALSE(Hud("RankShowWindow/Panel/Box/ScoreList")->activeSelf());
  EXPECT_EQ(Hud("RankShowWindow/Panel/Box/TimeList/Rows")->GetChild(0)->GetComponent<RankingContentView>()->dataText->text,
            "01:15");

  Play(2, 3);
  record().isEasyMode = true;
  HudComponent<MissWindow>("RankShowWindow")->OpenWindowStageRankShowWindow();
  EXPECT_EQ(HudComponent<RectTransform>("RankShowWindow/Panel/Box")->sizeDelta.y, 1250.0f);
  // In easy mode the own row is hidden on a normal stage too, while the panel keeps its full
  // height for the two lists.
  EXPECT_FALSE(Hud("RankShowWindow/Panel/Box/TimeList/Self")->activeSelf());
}

}  // namespace bh::test
