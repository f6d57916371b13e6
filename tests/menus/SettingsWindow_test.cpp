// The settings window on the real title: every row changes its setting, the value is kept in
// the device store through a restart of the application, and it is applied.
#include "menus/SettingsWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "app/GameSetup.h"
#include "common/TitleFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/KeyValueStore.h"

namespace bh::test {
namespace {

constexpr const char* ROWS = "Canvas/SettingsWindow/Panel/Box/Rows/";

const RecordingAudioBackend& Audio(World& w) {
  return dynamic_cast<const RecordingAudioBackend&>(w.GetSubsystem<AudioSystem>()->backend());
}

TEST_F(TitleTest, EverySettingSurvivesARestartAndIsApplied) {
  struct Case {
    const char* row;
    const char* setting;  // "" for the language
    float slider;         // < 0: a click on the row
    float stored;         // the value afterwards (and after the restart)
    const char* shownAfterRestart;  // the row's value text, in the language then in use (Japanese)
    std::function<void(World&)> applied;
  };
  const Case cases[] = {
      {"Music", "musicVolume", 0.4f, 0.4f, "40%", [](World& w) { EXPECT_FLOAT_EQ(Audio(w).musicVolume(), 0.4f); }},
      {"Effects", "effectsVolume", 0.7f, 0.7f, "70%", [](World& w) { EXPECT_FLOAT_EQ(Audio(w).effectsVolume(), 0.7f); }},
      {"Display", "fullScreen", -1, 1, "フルスクリーン", nullptr},
      {"Handedness", "leftHanded", -1, 1, "左利き", nullptr},
      {"ScreenShake", "screenShake", -1, 0, "オフ", nullptr},
      {"ReducedFlashing", "reducedFlashing", -1, 1, "オン", nullptr},
      {"ShowTouches", "showTouches", -1, 1, "オン", nullptr},
  };
  StartTitle();  // a device without a player: the language survives as a device setting
  Step();
  Click("Canvas/SettingsButton");
  ASSERT_TRUE(On<SettingsWindow>("Canvas/SettingsWindow").isOpen());
  // At the defaults the rows show today's behaviour.
  EXPECT_EQ(Label(std::string(ROWS) + "Music/Value"), "100%");
  EXPECT_EQ(Label(std::string(ROWS) + "Handedness/Value"), "Right-handed");
  EXPECT_EQ(Label(std::string(ROWS) + "ScreenShake/Value"), "On");
  EXPECT_EQ(Label(std::string(ROWS) + "Language/Value"), "English");
  EXPECT_FLOAT_EQ(Audio(world()).musicVolume(), 1.0f);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string row = std::string(ROWS) + c.row;
    if (c.slider >= 0) On<Slider>(row + "/Slider").SetValue(c.slider);
    else Click(row);
    EXPECT_FLOAT_EQ(SettingsOf(world())->Value(c.setting), c.stored);
  }
  Click(std::string(ROWS) + "Language");
  ASSERT_TRUE(StepUntil([&] { return LocalizationManager::instance->currentLanguage == "ja" && Label(std::string(ROWS) + "Language/Value") == "日本語"; }));
  EXPECT_EQ(Label("Canvas/SettingsWindow/Panel/Box/Title"), "設定");
  EXPECT_EQ(Label("Canvas/SettingsButton/Label"), "設定");
  EXPECT_EQ(Label("Canvas/LanguageButton/Label"), "Switch to English");

  StartTitle();  // the next start of the application, on the same data directory
  Step();
  Click("Canvas/SettingsButton");
  EXPECT_EQ(Label(std::string(ROWS) + "Language/Value"), "日本語");
  EXPECT_EQ(Label(std::string(ROWS) + "Music/Label"), "音楽");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string row = std::string(ROWS) + c.row;
    EXPECT_FLOAT_EQ(SettingsOf(world())->Value(c.setting), c.stored);
    EXPECT_EQ(Label(row + "/Value"), c.shownAfterRestart);
    if (c.slider >= 0) {
      EXPECT_FLOAT_EQ(On<Slider>(row + "/Slider").value, c.stored);
    }
    if (c.applied) c.applied(world());
  }
  Click("Canvas/SettingsWindow/Panel/Box/CloseButton");
  EXPECT_FALSE(On<SettingsWindow>("Canvas/SettingsWindow").isOpen());
}

// Without a player, the title's switch alone leaves a restart to the device's region; once
// the language was picked in the settings, the last switch of either kind decides.
TEST_F(TitleTest, TheLanguageAfterARestartWithoutAPlayer) {
  struct Case {
    const char* name;
    std::vector<const char*> clicks;  // each one switches the language
    const char* afterRestart;
  };
  const Case cases[] = {
      {"title switch only", {"Canvas/LanguageButton"}, "en"},
      {"settings pick", {"Canvas/SettingsButton", "ROW"}, "ja"},
      {"settings pick, then the title switch", {"Canvas/SettingsButton", "ROW", "CLOSE", "Canvas/LanguageButton"}, "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world_.reset();  // a fresh device
    for (const auto& e : std::filesystem::directory_iterator(data_.path())) std::filesystem::remove_all(e.path());
    StartTitle();
    for (std::string path : c.clicks) {
      if (path == "ROW") path = std::string(ROWS) + "Language";
      if (path == "CLOSE") path = "Canvas/SettingsWindow/Panel/Box/CloseButton";
      const std::string before = LocalizationManager::instance->currentLanguage;
      Click(path);
      if (path.ends_with("Language") || path.ends_with("LanguageButton")) {
        ASSERT_TRUE(StepUntil([&] { return LocalizationManager::instance->currentLanguage != before; }));
      }
    }
    StartTitle();
    EXPECT_EQ(LocalizationManager::instance->currentLanguage, c.afterRestart);
  }
}

// What the store holds is checked, not trusted: a value out of range or of no number is
// brought back to a setting's range, and a name nobody knows changes nothing.
// The menu's title bar is written by code, not by a key field: the switch relabels it too.
TEST_F(TitleTest, ALanguageSwitchInTheMenuRelabelsItsTitleBar) {
  StartTitle();
  DatabaseManager::Instance->CreatePlayerData();
  world().LoadSceneNow("UI");
  Text& title = On<Text>("Canvas/Chrome/TitleBox/Title");
  ASSERT_TRUE(StepUntil([&] { return title.text == "Chapter Select"; }));
  Click("Canvas/Chrome/TitleBox/SettingsButton");
  Click("Canvas/SettingsWindow/Panel/Box/Rows/Language");
  EXPECT_TRUE(StepUntil([&] { return title.text == "チャプター選択"; })) << title.text;
}

TEST_F(TitleTest, StoredSettingsAreKeptInRange) {
  StartTitle();
  Prefs().SetFloat("Settings_MusicVolume", 7.0f);
  Prefs().SetFloat("Settings_LeftHanded", 0.8f);
  Prefs().SetFloat("Settings_EffectsVolume", -2.0f);
  Prefs().Save();
  StartTitle();
  const DeviceSettings& s = *SettingsOf(world());
  EXPECT_FLOAT_EQ(s.Value("musicVolume"), 1.0f);
  EXPECT_FLOAT_EQ(s.Value("leftHanded"), 1.0f);
  EXPECT_FLOAT_EQ(s.Value("effectsVolume"), 0.0f);
  EXPECT_FALSE(SettingsOf(world())->Set("noSuchSetting", 1.0f));
}

// The menu's title bar and the stage's pause window open the same window.
class SettingsWayInTest : public WorldTest {};

TEST_F(SettingsWayInTest, TheMenuAndThePauseWindowOpenTheSettings) {
  struct Case {
    const char* scene;
    std::vector<const char*> clicks;  // the last opens the settings window
    const char* window;
  };
  const Case cases[] = {
      {"UI", {"Canvas/Chrome/TitleBox/SettingsButton"}, "Canvas/SettingsWindow"},
      // The ranking page hides the title bar: it has the button itself.
      {"UI", {"Canvas/Chrome/TabBar/RankButton", "Canvas/Menu/Rank/SettingsButton"}, "Canvas/SettingsWindow"},
      {"sandbox-goal", {"GameManager/HUD/Controls/PauseButton", "GameManager/HUD/PauseWindow/Panel/SettingsButton"},
       "GameManager/HUD/SettingsWindow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    MakeWorld(GameContent());
    PrepareDirectSceneRun(world(), c.scene);
    world().LoadSceneNow(c.scene);
    Step(2);
    for (const char* path : c.clicks) {
      GameObject* b = world().Find(path);
      for (int i = 0; i < 180 && !b; ++i) {  // a page that fades in
        Step();
        b = world().Find(path);
      }
      ASSERT_NE(b, nullptr) << path;
      ASSERT_TRUE(b->activeInHierarchy()) << path;
      b->GetComponent<Button>()->Click();
      Step(1);
    }
    GameObject* w = world().Find(c.window);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->GetComponent<SettingsWindow>()->isOpen());
    EXPECT_EQ(world().Find(std::string(c.window) + "/Panel/Box/Rows/Music/Value")->GetComponent<Text>()->text, "100%");
  }
}

}  // namespace
}  // namespace bh::test
