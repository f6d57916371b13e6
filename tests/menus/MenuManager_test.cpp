#include "menus/MenuManager.h"

#include <gtest/gtest.h>

#include "common/MenuSceneFixture.h"
#include "menus/SafeAreaAdjuster.h"
#include "platform/anim/Animator.h"
#include "platform/render/Screen.h"
#include "stage/FadeOutManager.h"

namespace bh::test {
namespace {

class MenuManagerTest : public MenuSceneTest {
 protected:
  bool Locked() {
    for (const Ref<Button>* b : {&menu().homeButton, &menu().stageButton, &menu().rankButton, &menu().itemButton,
                                 &menu().shopButton})
      if ((*b)->interactable) return false;
    return true;
  }
  std::string Shown() {
    std::string s;
    for (const Ref<GameObject>* p : {&menu().home, &menu().stage, &menu().rank, &menu().item, &menu().shop})
      s += (*p)->activeSelf() ? '1' : '0';
    return s;
  }
  FadeOutManager& fade() { return *menu().fade; }
};

// A tab change fades out with the tab buttons locked, swaps the page behind the black and
// unlocks them once the fade has cleared; while the screen is black no other tab can start.
TEST_F(MenuManagerTest, TabChangeRunsBehindTheFadeWithTheButtonsLocked) {
  struct Case {
    void (MenuManager::*open)();
    int tab;
    const char* pages;
    bool titleBar;
  };
  const Case cases[] = {{&MenuManager::openHome, 0, "10000", true},
                        {&MenuManager::openRank, 2, "00100", false},
                        {&MenuManager::openItem, 3, "00010", true},
                        {&MenuManager::openShop, 4, "00001", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    LoadMenu();
    Step(3);
    EXPECT_EQ(Shown(), "01000");
    (menu().*c.open)();
    Step();
    EXPECT_TRUE(Locked());
    ASSERT_TRUE(StepUntil([&] { return fade().isOut; }));
    menu().openStage();
    menu().openHome();
    menu().openShop();
    EXPECT_EQ(menu().nowTab, 1);
    ASSERT_TRUE(StepUntil([&] { return !Locked() && !fade().isOut && fade().canTouch; }));
    EXPECT_EQ(menu().nowTab, c.tab);
    EXPECT_EQ(Shown(), c.pages);
    EXPECT_EQ(menu().titleBox->activeSelf(), c.titleBar);
    EXPECT_EQ(menu().stageButtonBack->color, menu().ButtonColor[0]);
  }
}

// The stage tab on a chapter panel leads back to the slider; on the slider it does nothing.
// Back from a bonus stage the menu opens on the home tab without waiting for the black.
TEST_F(MenuManagerTest, StageTabAndBonusReturn) {
  LoadMenu("3-0");
  Step(3);
  menu().openStage();
  Step();
  EXPECT_FALSE(fade().GetComponent<Animator>()->GetBool("BlackOut"));
  ShowPanel(2);
  menu().openStage();
  ASSERT_TRUE(StepUntil([&] { return map().selectslider && !Locked(); }));
  EXPECT_EQ(menu().nowTab, 1);

  LoadMenu();
  MainStatusManager::Instance->isBackFromBonusStage = true;
  Step(2);
  EXPECT_EQ(menu().nowTab, 0);
  EXPECT_EQ(Shown(), "10000");
  EXPECT_FALSE(MainStatusManager::Instance->isBackFromBonusStage);
}

// The return from a stage shows the played chapter's panel, except after the boss stage
// that completed the furthest chapter: then the slider, with the newly opened chapter.
TEST_F(MenuManagerTest, ReturnFromAStageShowsThePlayedChapter) {
  struct Case {
    const char* progress;
    int chapter, stage;
    bool panel;
  };
  const Case cases[] = {{"0-5", 1, 5, true}, {"1-0", 1, 10, false}, {"4-2", 2, 10, true},
                        {"3-1", 3, 10, true}, {"3-0", 3, 9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.progress) + " after " + std::to_string(c.chapter) + "-" + std::to_string(c.stage));
    LoadMenu(c.progress);
    Step(3);
    menu().openHome();
    ASSERT_TRUE(StepUntil([&] { return menu().nowTab == 0 && !Locked(); }));
    MainStatusManager::Instance->chapter = c.chapter;
    MainStatusManager::Instance->stage = c.stage;
    menu().TransStory();
    EXPECT_EQ(menu().nowTab, 1);
    EXPECT_EQ(Shown(), "01000");
    EXPECT_EQ(!map().selectslider, c.panel);
    EXPECT_EQ(map().PanelOf(c.chapter)->activeSelf(), c.panel);
    if (!c.panel) {
      EXPECT_TRUE(ChapterIcon(c.chapter + 1)->activeSelf());
    }
  }
}

TEST(SafeAreaAdjuster, AnchorsFollowTheFlaggedEdges) {
  struct Case {
    Rect safe;
    bool l, r, t, b;
    Vec2 min, max;
  };
  const Rect notch{0, 60, 1080, 1760};  // 60 px off the bottom, 100 px off the top
  const Case cases[] = {{notch, true, true, true, true, {0, 0.03125f}, {1, 0.9479167f}},
                        {notch, true, true, false, true, {0, 0.03125f}, {1, 1}},
                        {notch, false, false, true, false, {0, 0}, {1, 0.9479167f}},
                        {{40, 0, 1000, 1920}, true, false, true, true, {0.037037f, 0}, {1, 1}},
                        {{0, 0, 1080, 1920}, true, true, true, true, {0, 0}, {1, 1}},
                        {{0, 0, 1080, 1920}, false, false, false, false, {0, 0}, {1, 1}}};
  for (const Case& c : cases) {
    Vec2 min, max;
    SafeAreaAdjuster::Anchors(c.safe, 1080, 1920, c.l, c.r, c.t, c.b, min, max);
    EXPECT_NEAR(min.x, c.min.x, 1e-5f);
    EXPECT_NEAR(min.y, c.min.y, 1e-5f);
    EXPECT_NEAR(max.x, c.max.x, 1e-5f);
    EXPECT_NEAR(max.y, c.max.y, 1e-5f);
  }
}

// The menu's pages and bars keep out of a notch.
TEST_F(MenuManagerTest, PagesFitTheSafeArea) {
  LoadMenu();
  Screen::SetSafeArea({0, 60, 1080, 1760});
  Step(2);
  for (const char* path : {"Canvas/Menu/Stage", "Canvas/Chrome"}) {
    const auto* rt = world().Find(path)->GetComponent<RectTransform>();
    EXPECT_NEAR(rt->anchorMin.y, 60.0f / 1920, 1e-5f) << path;
    EXPECT_NEAR(rt->anchorMax.y, 1820.0f / 1920, 1e-5f) << path;
  }
}

}  // namespace
}  // namespace bh::test
