/*
 * Drives the title screen through the objects of its scene: the gate windows, the version label,
 * the loading cover, the language switch and the start button. A test builds the screen with
 * StartTitle, steps frames until animations and answers are through, then reads widgets by scene
 * path. What one StartTitle leaves in the preferences and the database is still there for the next
 * in the same test, which is how a stored player is put in place.
 */
#include "menus/TitleManager.h"

#include <gtest/gtest.h>

#include "common/TitleFixture.h"
#include "online/LoginWindow.h"
#include "online/OnlineKeys.h"
#include "platform/anim/Animator.h"
#include "platform/services/AppServices.h"
#include "platform/services/KeyValueStore.h"

namespace bh::test {
namespace {

constexpr const char* KEEPING = "Canvas/KeepingWindow";
constexpr const char* STORE_BUTTON = "Canvas/KeepingWindow/Panel/Frame/Buttons/StoreButton";

// The gates of the configuration decide the window; the update gate wins over maintenance,
// and maintenance offers no store button. The app is 0.1.0.
TEST_F(TitleTest, VersionGatesOpenTheUpdateOrTheMaintenanceWindow) {
  struct Case {
    std::vector<int> warning;
    bool maintenance;
    const char* title;  // nullptr: no window
    bool storeButton;
  };
  // The app's 0.1.0 is below 0.2.0, so the first two rows ask for an update whatever the
  // maintenance flag says. A warning version equal to the app's own does not trigger, so 0.1.0
  // leaves the choice to maintenance.
  const Case cases[] = {
      {{0, 2, 0}, false, "Update Available", true},
      {{0, 2, 0}, true, "Update Available", true},
      {{0, 1, 0}, true, "Under Maintenance", false},
      {{0, 1, 0}, false, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title ? c.title : "no gate");
    StartTitle(c.warning, {0, 0, 0}, c.maintenance);
    Step(30);
    Animator& keeping = On<Animator>(KEEPING);
    EXPECT_EQ(keeping.GetBool("Open"), c.title != nullptr);
    // Without a gate the closed animator is the whole expectation; that row's storeButton is not
    // read.
    if (!c.title) continue;
    EXPECT_TRUE(Object(std::string(KEEPING) + "/Panel")->activeInHierarchy());
    EXPECT_EQ(Label("Canvas/KeepingWindow/Panel/Frame/Title"), c.title);
    EXPECT_EQ(Object(STORE_BUTTON)->activeInHierarchy(), c.storeButton);
    EXPECT_TRUE(Object("Canvas/KeepingWindow/Panel/Frame/Buttons/QuitButton")->activeInHierarchy());
  }
  // The window's buttons reach the application: the store page, then quitting.
  auto* app = dynamic_cast<EmbeddedApplication*>(world().services().Get<IApplication>());
  // Proves that the world uses the embedded application, whose record of opened pages and quitting
  // is read below.
  ASSERT_NE(app, nullptr);
  StartTitle({0, 2, 0});
  Step(30);
  // Fetched again after StartTitle, so that the clicks are checked on the application service now
  // in use.
  app = dynamic_cast<EmbeddedApplication*>(world().services().Get<IApplication>());
  Click(STORE_BUTTON);
  ASSERT_EQ(app->openedURLs().size(), 1u);
  EXPECT_EQ(app->openedURLs()[0], "market://details?id=com.Orvane.Brindlehop");
  Click("Canvas/KeepingWindow/Panel/Frame/Buttons/QuitButton");
  EXPECT_TRUE(app->quitRequested());
}

TEST_F(TitleTest, TheVersionLabelIsYellowOnlyForTheVersionUnderReview) {
  // The review version must match in every part: 0.1.0 colours the label, 0.1.1 differs in the
  // last part and does not.
  for (const auto& [review, yellow] : {std::pair{std::vector<int>{0, 1, 0}, true}, {std::vector<int>{0, 1, 1}, false}}) {
    StartTitle({0, 0, 0}, review);
    Step();
    const Text& version = On<Text>("Canvas/VersionText");
    EXPECT_EQ(version.text, "version:0.1.0");
    EXPECT_EQ(version.color == TitleManager::ReviewColor(), yellow);
  }
}

// The cover hides the title until the text table is in, then goes 2 s later.
TEST_F(TitleTest, TheLoadingCoverGoesTwoSecondsAfterTheTextTable) {
  StartTitle({0, 0, 0}, {0, 0, 0}, false, "US", /*tableOnly=*/true);
  const double loaded = tableTime;
  ASSERT_NE(Object("Canvas/TitleLoadingCover"), nullptr);
  while (Object("Canvas/TitleLoadingCover") && world().time().time < loaded + 5) Step();
  // The tolerance is two frames of 1/60 s. The loop above gives up 5 s after the table, so a cover
  // that stays fails here instead of hanging the test.
  EXPECT_NEAR(world().time().time - loaded, TitleManager::TITLE_LOADING_DESTROY_DEALY_TIME, 2.0 / 60);
  EXPECT_EQ(Label("Canvas/StartButton/Label"), "Start");
}

TEST_F(TitleTest, TwoLanguageSwitchesReturnToTheFirstAndRelabelEachTime) {
  StartTitle();
  Step();
  EXPECT_EQ(Label("Canvas/LanguageButton/Label"), "Switch to Japanese");
  // The button names the language it would switch to, so its label is the opposite of the current
  // language.
  const std::pair<const char*, const char*> expected[] = {{"ja", "Switch to English"}, {"en", "Switch to Japanese"}};
  for (const auto& [language, label] : expected) {
    On<Button>("Canvas/LanguageButton").Click();
    // Read before any frame is stepped: the click itself must raise the flag, or the wait below
    // would end at once on the old labels.
    EXPECT_TRUE(On<Animator>("Canvas/Loading").GetBool("Loading"));
    ASSERT_TRUE(StepUntil([&] { return !On<Animator>("Canvas/Loading").GetBool("Loading"); }));
    EXPECT_EQ(LocalizationManager::instance->currentLanguage, language);
    EXPECT_EQ(Prefs().GetString("LANGUAGE"), language);
    EXPECT_EQ(Label("Canvas/LanguageButton/Label"), label);
  }
  EXPECT_EQ(Label("Canvas/StartButton/Label"), "Start");
  EXPECT_EQ(Label("Canvas/AccountButton/Label"), "Account");
}

TEST_F(TitleTest, StartWithoutAStoredPlayerOpensTheLoginWindowAndLoadsNothing) {
  StartTitle();
  // 130 frames at 60 a second are about 2.17 s, which is past the cover's 2 s.
  Step(130);
  Click("Canvas/StartButton");
  EXPECT_TRUE(On<LoginWindow>("Canvas/LoginWindow").isOpen());
  Step(10);
  EXPECT_FALSE(DatabaseManager::Instance->playerData.has_value());
  EXPECT_EQ(ActiveScene(), "Title");
}

TEST_F(TitleTest, StartWithAStoredPlayerReadsItsRecordAndEntersTheMenu) {
  StartTitle();
  DatabaseManager::Instance->CreatePlayerData();
  const std::string id = Prefs().GetString(PLAYER_ID_SAVE_NAME);
  ASSERT_FALSE(id.empty());
  // A new record holds 0 gems, so 7 at the end can only come from the saved record.
  DatabaseManager::Instance->playerData->gem = 7;
  DatabaseManager::Instance->playerData->SaveGem();
  // Gives the save a frame to reach the database before the title starts again.
  Step();
  StartTitle();  // the next start of the application
  // The player must be gone from memory here, otherwise the later checks would not show that the
  // record was read.
  ASSERT_FALSE(DatabaseManager::Instance->playerData.has_value());
  Step(130);
  Click("Canvas/StartButton");
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "UI"; }));
  EXPECT_EQ(DatabaseManager::Instance->playerID, id);
  EXPECT_EQ(DatabaseManager::Instance->playerData->gem, 7);
  // The singletons came along; the title's objects did not.
  EXPECT_NE(CacheManager::Instance, nullptr);
  EXPECT_NE(LocalizationManager::instance, nullptr);
  EXPECT_EQ(Object("TitleManager"), nullptr);
}

}  // namespace
}  // namespace bh::test
