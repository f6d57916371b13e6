#include "menus/MapIconManager.h"

#include <gtest/gtest.h>

#include "common/MenuSceneFixture.h"
#include "menus/DebugStage.h"
#include "menus/MapSelectWindowManager.h"
#include "platform/core/Reflection.h"
#include "platform/services/TextLocalization.h"

namespace bh::test {
namespace {

enum class Shown { Locked, Next, Cleared };

Shown StateOf(const MapIcon& icon) {
  const std::string& sprite = icon.image->sprite.path;
  if (sprite == icon.mapSp[MapIcon::CLEARED].path || sprite == icon.mapSp[MapIcon::BOSS_CLEARED].path) {
    EXPECT_TRUE(icon.clearText->activeSelf());
    EXPECT_TRUE(icon.button->interactable);
    return Shown::Cleared;
  }
  EXPECT_FALSE(icon.clearText->activeSelf());
  if (sprite == icon.mapSp[MapIcon::NEXT].path || sprite == icon.mapSp[MapIcon::BOSS_NEXT].path) {
    EXPECT_TRUE(icon.button->interactable);
    return Shown::Next;
  }
  EXPECT_FALSE(icon.button->interactable);
  return Shown::Locked;
}

class MapIconManagerTest : public MenuSceneTest {};

// Progress "a-b": a chapters fully cleared, b stages of the next one. The slider shows
// chapters 1 to a + 1 with the cleared mark on 1 to a; a panel shows every stage of a cleared
// chapter as cleared, then b cleared, one next and the rest locked.
TEST_F(MapIconManagerTest, ProgressOpensChaptersAndStages) {
  struct Case {
    const char* progress;
    int fullChapters;  // chapters fully cleared: shown with the cleared mark
    int chapter;       // the panel looked at
    int cleared;       // stages shown cleared in it; the next one is playable
  };
  const Case cases[] = {{"", 0, 1, 0}, {"0-3", 0, 1, 3}, {"1-0", 1, 1, 10}, {"1-0", 1, 2, 0},
                        {"9-9", 9, 10, 9}, {"9-9", 9, 6, 10}, {"10-0", 10, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("progress \"") + c.progress + "\", chapter " + std::to_string(c.chapter));
    LoadMenu(c.progress);
    Step(3);
    for (int ch = 1; ch <= 10; ++ch) {
      GameObject* icon = ChapterIcon(ch);
      EXPECT_EQ(icon->activeSelf(), ch <= c.fullChapters + 1) << "chapter " << ch;
      if (icon->activeSelf()) {
        EXPECT_EQ(icon->GetChild(2)->GetChild(1)->activeSelf(), ch <= c.fullChapters) << "chapter " << ch;
      }
    }
    ShowPanel(c.chapter);
    EXPECT_FALSE(map().selectslider);
    EXPECT_TRUE(map().PanelOf(c.chapter)->activeSelf());
    for (int s = 1; s <= 10; ++s) {
      const Shown want = s <= c.cleared ? Shown::Cleared : s == c.cleared + 1 ? Shown::Next : Shown::Locked;
      EXPECT_EQ(StateOf(Icon(c.chapter, s)), want) << "stage " << s;
      EXPECT_EQ(Icon(c.chapter, s).EventStage->activeSelf(), s == 1 || s == 10) << "stage " << s;
    }
  }
}

TEST_F(MapIconManagerTest, DebugSwitchOpensEverythingForAdministratorsOnly) {
  for (bool admin : {false, true}) {
    SCOPED_TRACE(admin ? "admin" : "player");
    PlayerData& r = LoadMenu("");
    r.admin = admin;
    Step(10);
    GameObject* sw = world().Find(std::string(MAP) + "/DebugStage/Switch");
    EXPECT_EQ(sw != nullptr, admin);
    ASSERT_TRUE(map().ds);
    map().ds->DebugSwitch();
    map().SliderSet();
    EXPECT_EQ(ChapterIcon(10)->activeSelf(), admin);
    EXPECT_EQ(MainStatusManager::Instance->debugStage(), admin);
    ShowPanel(7);
    EXPECT_EQ(StateOf(Icon(7, 10)), admin ? Shown::Cleared : Shown::Locked);
  }
}

// Each icon shows the stars its own stage earned; an icon shared by chapters 1 and 6 never
// keeps the other chapter's stars.
TEST_F(MapIconManagerTest, IconsShowTheirOwnClearStars) {
  LoadMenu("5-0");
  DatabaseManager::Instance->SaveClearStar("1", "2", true, false, true);
  DatabaseManager::Instance->SaveClearStar("1", "3", false, true, false);
  Step(3);
  auto stars = [&](int chapter, int stage) {
    const MapIcon& i = Icon(chapter, stage);
    std::string got;
    for (const Image* s : {i.star1.get(), i.star2.get(), i.star3.get()})
      got += s->sprite.path == i.gotStarImage.path ? '*' : '.';
    return got;
  };
  ShowPanel(1);
  EXPECT_EQ(stars(1, 2), "*.*");
  EXPECT_EQ(stars(1, 3), ".*.");
  EXPECT_EQ(stars(1, 4), "...");
  ShowPanel(6);
  EXPECT_EQ(stars(6, 2), "...");
  EXPECT_EQ(stars(6, 3), "...");
}

// Each chapter card's tag is drawn with the lettering of the player's language.
TEST_F(MapIconManagerTest, ChapterTagsAreDrawnInThePlayersLanguage) {
  for (const char* lang : {"ja", "en"}) {
    SCOPED_TRACE(lang);
    LoadMenu("9-0");
    world().services().Get<ITextLocalization>()->SetCurrentLanguage(lang);
    Step(3);
    for (int chapter = 1; chapter <= 10; ++chapter) {
      const GameObject* tag = ChapterIcon(chapter)->GetChild(3);
      ASSERT_NE(tag, nullptr);
      EXPECT_EQ(tag->GetComponent<Image>()->sprite.path, std::string("sprites/map_chapter_tag_") + lang) << chapter;
    }
  }
}

TEST_F(MapIconManagerTest, EasyModeSwitchIsSavedInTheRecordAndLabelsTheButton) {
  PlayerData& r = LoadMenu("");
  Step(3);
  const Text* label = map().easyModeButton->GetChild(0)->GetComponent<Text>();
  EXPECT_EQ(label->text, "Normal Mode");
  map().EasyMode();
  EXPECT_TRUE(r.isEasyMode);
  EXPECT_EQ(label->text, "Easy Mode");
  Step(3);
  // Read back through a fresh load of the record.
  bool easy = false, answered = false;
  world().services().Get<IJsonDatabase>()->Get({"Player", DatabaseManager::Instance->playerID, "isEasyMode"},
                                               [&](const DataSnapshot& s) { answered = true, easy = s.value == true; });
  ASSERT_TRUE(StepUntil([&] { return answered; }));
  EXPECT_TRUE(easy);
  map().EasyMode();
  EXPECT_EQ(label->text, "Normal Mode");
  // In Japanese the button speaks Japanese, after a switch as when it is set.
  world().services().Get<ITextLocalization>()->SetCurrentLanguage("ja");
  world().services().Get<ITextLocalization>()->LoadLocalizedText();
  ASSERT_TRUE(StepUntil([&] { return Localize("NORMAL_MODE_BUTTON") == "ノーマルモード"; }));
  map().RelabelTitle();
  EXPECT_EQ(label->text, "ノーマルモード");
  map().EasyMode();
  EXPECT_EQ(label->text, "イージーモード");
}

}  // namespace
}  // namespace bh::test
