/*
 * Follows the localization manager from the choice of a language, through the fetch of its
 * package, to lookups and the relabelling of the title screen. Most tests use the fixture's
 * in-memory packages, which arrive a frame after they are asked for, so the world must be stepped
 * before a text can be expected. What the manager needs when it wakes, such as stored preferences,
 * the player record or the title object, has to be in place before AddManager. The last two tests
 * swap the source and read the game's real tables.
 */
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "localization/ContentFolderTextSource.h"
#include "localization/LocalizationTestSupport.h"
#include "localization/NormalButton.h"
#include "localization/TextLocalize.h"
#include "online/DatabaseManager.h"
#include "online/OnlineKeys.h"
#include "platform/ui/Widgets.h"

namespace bh::test {

namespace {
/// Stands in for the title screen: relabels its labels the way the title does after a load.
struct TitleScreenStub : Component {
  // Both references may stay unset; the stub then just counts its calls, as in the test of failed
  // loads.
  Ref<TextLocalize> label;
  Ref<NormalButton> button;
  // Counted apart because the end of the first load is told once, while a refresh follows later
  // loads too.
  int loadEnds = 0, refreshes = 0;
  void TitleLoadEnd() { ++loadEnds; }
  void ReloadTitleSceneText() {
    ++refreshes;
    if (label) label->ReloadLocalizeText();
    if (button) button->ReloadLocalizeData();
  }
  // The manager is handed the title's GameObject and cannot know this local type, so it depends on
  // the operation names registered here.
  static void Reflect(TypeBuilder<TitleScreenStub>& b) {
    b.Operation("TitleLoadEnd", &TitleScreenStub::TitleLoadEnd)
        .Operation("ReloadTitleSceneText", &TitleScreenStub::ReloadTitleSceneText);
  }
};
}  // namespace

TEST_F(LocalizationTest, LanguageIsChosenByRegionStoredLanguageOrRecord) {
  struct Case {
    const char* name;
    std::string region, playerId, storedLanguage;
    // Without a value the case has no database object at all, which differs from a record holding
    // an invalid language.
    std::optional<int> recordLanguage;
    std::string expected;
  };
  // Without a player id the stored language is ignored: "first start, no region" has "ja" stored
  // and still gets "en". With an id a known stored language beats the region, and a record beats
  // both.
  const Case cases[] = {
      {"first start in Japan", "JP", "", "", std::nullopt, "ja"},
      {"first start in the US", "US", "", "", std::nullopt, "en"},
      {"first start, no region", "", "", "ja", std::nullopt, "en"},
      {"stored id, stored en", "JP", "p1", "en", std::nullopt, "en"},
      {"stored id, stored ja", "US", "p1", "ja", std::nullopt, "ja"},
      {"stored id, no stored language: region", "JP", "p1", "", std::nullopt, "ja"},
      {"stored id, unknown stored language: region", "US", "p1", "fr", std::nullopt, "en"},
      {"record 0 beats stored en", "US", "p1", "en", 0, "ja"},
      {"record 1 beats stored ja", "JP", "p1", "ja", 1, "en"},
      {"record -1 leaves it empty", "JP", "p1", "ja", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the preferences of the case before, so it must come ahead of the SetString calls.
    Fresh(c.region);
    if (!c.playerId.empty()) Prefs().SetString(PLAYER_ID_SAVE_NAME, c.playerId);
    if (!c.storedLanguage.empty()) Prefs().SetString(LANGUAGE_SAVE_NAME, c.storedLanguage);
    // The record is filled in before the manager exists, so the manager finds it when it chooses
    // the language.
    if (c.recordLanguage) {
      auto& db = world().CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
      Step(2);
      db.CreatePlayerData(c.playerId, false);
      // The player data may arrive some frames after the call, and its language can be overwritten
      // only once it is there.
      ASSERT_TRUE(world().SettleUntil([&] { return db.playerData.has_value(); }));
      db.playerData->language = *c.recordLanguage;
    }
    // Drops what the database setup logged, so the check for the warning sees the manager's lines.
    lines.clear();
    auto& m = AddManager();
    Step(3);
    EXPECT_EQ(m.currentLanguage, c.expected);
    // An invalid record loads no table and leaves the stored language as it was. In the other
    // cases the choice is written back, so a stored "fr" in the US becomes "en".
    if (c.expected.empty()) {
      EXPECT_TRUE(Logged("Warning: Invalid language type"));
      EXPECT_FALSE(m.hasTable());
      EXPECT_EQ(Prefs().GetString(LANGUAGE_SAVE_NAME, ""), c.storedLanguage);
    } else {
      EXPECT_EQ(Prefs().GetString(LANGUAGE_SAVE_NAME, ""), c.expected);
      EXPECT_EQ(m.GetLocalizedValue("GREETING"), c.expected == "ja" ? "こんにちは" : "Hello");
    }
  }
}

TEST_F(LocalizationTest, LookupAnswersEmptyBeforeTheTableAndTheKeyWhenMissing) {
  auto& m = AddManager();
  // Before the table arrives the answer is empty and nothing is logged, so a caller can tell "not
  // yet" from "missing", which answers with the key.
  EXPECT_EQ(m.GetLocalizedValue("GREETING"), "");
  EXPECT_EQ(Localize("GREETING"), "");
  EXPECT_FALSE(Logged("Key not found"));
  Step(3);
  EXPECT_EQ(Localize("GREETING"), "Hello");
  // An empty key gives an empty text, even with the table loaded.
  EXPECT_EQ(m.GetLocalizedValue(""), "");
  EXPECT_EQ(m.GetLocalizedValue("NO_SUCH_KEY"), "NO_SUCH_KEY");
  EXPECT_TRUE(Logged("Warning: Key not found: NO_SUCH_KEY"));
}

TEST_F(LocalizationTest, SwitchingLanguageReloadsTheTableAndRefreshesTheTitleLabels) {
  TypeRegistry::Get().Add<TitleScreenStub>("TitleScreenStub");
  Fresh("JP");
  GameObject& labelObj = world().CreateObject("Label");
  labelObj.AddComponent<Text>();
  auto& label = labelObj.AddComponent<TextLocalize>();
  label.textDataKey = "GREETING";
  GameObject& buttonObj = world().CreateObject("Button");
  auto& buttonLabel = buttonObj.AddComponent<Text>();
  auto& button = buttonObj.AddComponent<NormalButton>();
  button.localizeButtonNameKey = "YES_BUTTON";
  button.buttonText = {Ref<Text>(&buttonLabel)};
  GameObject& titleObj = world().CreateObject("Title");
  auto& title = titleObj.AddComponent<TitleScreenStub>();
  title.label = &label;
  title.button = &button;

  // The title is set through the prepare callback because AddManager activates the object, and so
  // wakes the manager, before it returns.
  auto& m = AddManager([&](LocalizationManager& lm) { lm.titleManager = &titleObj; });
  Step(3);
  EXPECT_EQ(labelObj.GetComponent<Text>()->text, "こんにちは");
  EXPECT_EQ(buttonLabel.text, "はい");
  EXPECT_EQ(title.loadEnds, 1);
  EXPECT_EQ(title.refreshes, 1);

  int finished = 0;
  // Begins with a change from "ja" and ends with a return to "en", so a language that was loaded
  // before is covered as well.
  for (const char* language : {"en", "ja", "en"}) {
    SCOPED_TRACE(language);
    // The language and the callback are set before the load that uses them.
    m.SetCurrentLanguage(language);
    m.SetLoadJsonFinished([&] { ++finished; });
    m.LoadLocalizedText();
    Step(3);
    const bool en = std::string(language) == "en";
    EXPECT_EQ(labelObj.GetComponent<Text>()->text, en ? "Hello" : "こんにちは");
    EXPECT_EQ(buttonLabel.text, en ? "Yes" : "はい");
    EXPECT_EQ(Prefs().GetString(LANGUAGE_SAVE_NAME, ""), language);
  }
  EXPECT_EQ(finished, 3);
  EXPECT_EQ(title.loadEnds, 1) << "the end of the first load is told once";
  // One refresh from the first load and one from each of the three switches.
  EXPECT_EQ(title.refreshes, 4);
}

TEST_F(LocalizationTest, AFailedLoadLogsAndKeepsThePreviousTable) {
  struct Case {
    const char* name;
    std::optional<std::map<std::string, std::string>> package;
    std::string error;
    // False only where the package itself is missing. When the package arrives but its table is
    // absent or unusable, the title is still refreshed and the callback still runs, with the old
    // table in place.
    bool refreshAndFinish;
  };
  const Case cases[] = {
      {"no package", std::nullopt, "Error: Failed to load AssetBundle BundleName:local_data/en", false},
      {"no text asset", std::map<std::string, std::string>{{"fr_FR", "{}"}}, "Error: Failed to load asset name:en_US", true},
      {"corrupt table", std::map<std::string, std::string>{{"en_US", "{\"items\": [{\"key\": "}}, "Error: Failed to read text table",
       true},
      {"key twice", std::map<std::string, std::string>{{"en_US", TableText({{"GREETING", "Hi"}, {"GREETING", "Hey"}})}},
       "key \"GREETING\" occurs twice", true},
  };
  TypeRegistry::Get().Add<TitleScreenStub>("TitleScreenStub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh("JP");
    // Just the English package is changed, so the first load, in Japanese, succeeds and there is a
    // table to keep.
    if (c.package) source->packages["local_data/en"] = *c.package;
    else source->packages.erase("local_data/en");
    GameObject& titleObj = world().CreateObject("Title");
    auto& title = titleObj.AddComponent<TitleScreenStub>();
    auto& m = AddManager([&](LocalizationManager& lm) { lm.titleManager = &titleObj; });
    Step(3);
    ASSERT_EQ(m.GetLocalizedValue("GREETING"), "こんにちは");
    bool finished = false;
    m.SetCurrentLanguage("en");
    m.SetLoadJsonFinished([&] { finished = true; });
    m.LoadLocalizedText();
    Step(3);
    EXPECT_TRUE(Logged(c.error));
    EXPECT_EQ(m.GetLocalizedValue("GREETING"), "こんにちは");
    // The Japanese table's GREETING and YES_BUTTON: nothing of the rejected table was merged in
    // and nothing was dropped.
    EXPECT_EQ(m.tableSize(), 2u);
    EXPECT_EQ(finished, c.refreshAndFinish);
    // The first load accounts for one refresh; a second one comes only if the failed load got as
    // far as its package.
    EXPECT_EQ(title.refreshes, c.refreshAndFinish ? 2 : 1);
  }
}

TEST_F(LocalizationTest, WaitsForTheSourceAndASecondManagerDestroysItself) {
  source->ready = false;
  auto& first = AddManager();
  Step(20);
  // The source notes a name as soon as Fetch is called, so an empty list means that the manager
  // did not even ask while the source was not ready.
  EXPECT_TRUE(source->fetched.empty());
  source->ready = true;
  Step(10);
  EXPECT_EQ(source->fetched, std::vector<std::string>{"local_data/en"});
  ASSERT_TRUE(first.hasTable());

  // It asks for the other language, so a load by the newcomer would show up as "local_data/ja" in
  // the fetched list.
  auto& second = AddManager([](LocalizationManager& lm) { lm.currentLanguage = "ja"; });
  // During these steps the second manager destroys itself, so its reference must not be used
  // afterwards.
  Step(2);
  EXPECT_EQ(LocalizationManager::instance, &first);
  EXPECT_EQ(world().FindObjectsOfType<LocalizationManager>().size(), 1u);
  EXPECT_EQ(source->fetched.size(), 1u) << "the newcomer loads nothing";
  EXPECT_EQ(Localize("GREETING"), "Hello");
  (void)second;
}

TEST_F(LocalizationTest, TheContentFolderServesTheGameTables) {
  struct Case {
    std::string region, diamond;
  };
  for (const Case& c : {Case{"JP", "ダイヤ"}, Case{"US", "Diamonds"}}) {
    SCOPED_TRACE(c.region);
    // Calls MakeWorld and not Fresh, since Fresh would install the in-memory source with its small
    // tables.
    MakeWorld(GameContent());
    world().services().Set<ITextPackageSource>(std::make_shared<ContentFolderTextSource>(GameContent()));
    OverrideDeviceRegion(c.region);
    Prefs().DeleteAll();
    auto& m = AddManager();
    Step(3);
    EXPECT_EQ(m.GetLocalizedValue("DIAMOND"), c.diamond);
  }
  // A folder without tables: the load must fail with errors in the log and leave the manager
  // without a table.
  TempDir empty;
  MakeWorld(empty.path());
  world().services().Set<ITextPackageSource>(std::make_shared<ContentFolderTextSource>(empty.path()));
  Prefs().DeleteAll();
  lines.clear();
  auto& m = AddManager();
  Step(3);
  EXPECT_TRUE(Logged("Error: Failed to GetAssetBundle(file://"));
  EXPECT_TRUE(Logged("Error: Failed to load AssetBundle BundleName:local_data/en"));
  EXPECT_FALSE(m.hasTable());
}

// The game's own source: the packages of the build's storage tree, fetched once the bundle
// cache manager is up.
TEST_F(LocalizationTest, TheDownloadedPackagesServeTheGameTables) {
  for (const auto& [region, diamond, package] :
       {std::tuple{"JP", "ダイヤ", "local_data/ja"}, std::tuple{"US", "Diamonds", "local_data/en"}}) {
    SCOPED_TRACE(region);
    MakeWorld(GameContent());
    OverrideDeviceRegion(std::string(region));
    Prefs().DeleteAll();
    lines.clear();
    // The test adds no manager or text source itself; both come from the game's setup, which is
    // why the code below goes through the static instance.
    PrepareDirectSceneRun(world());
    // Steps until the table is there, for at most 300 frames. The instance is tested first because
    // it may still be null, and the assertion after the loop turns a timeout into a failure before
    // the pointer is used.
    for (int i = 0; i < 300 && !(LocalizationManager::instance && LocalizationManager::instance->hasTable()); ++i) Step(1);
    ASSERT_TRUE(LocalizationManager::instance && LocalizationManager::instance->hasTable());
    EXPECT_EQ(LocalizationManager::instance->GetLocalizedValue("DIAMOND"), diamond);
    // The text alone would not show where it came from; this log line proves that the package was
    // downloaded.
    EXPECT_TRUE(Logged(std::string("stage_android/") + package + ": downloaded"));
  }
}

}  // namespace bh::test
