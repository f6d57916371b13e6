/*
 * Switches the five menu tabs and keeps page, title, button colours and map in step. Each open
 * method starts TabRoutine, which fades to black, locks the tab buttons, swaps the page, resets
 * the map to its slider, fades back in and unlocks the buttons. Start has to run first, since it
 * collects the pages and button images the rest works on. TransStory is the separate way in after
 * a stage: it shows the stage tab without a fade and lets the status object and the player record
 * decide between chapter panel and slider.
 */
#include "menus/MenuManager.h"

#include "menus/MapIconManager.h"
#include "online/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"
#include "player/MainStatusManager.h"
#include "stage/FadeOutManager.h"

namespace bh {

namespace {
struct TabInfo {
  bool titleShown;
  const char* titleKey;
};
// Indexed by tab number, so the rows must keep the order of the tab constants. The rank tab has no
// title and therefore no key.
constexpr TabInfo TABS[MenuManager::TAB_NUM] = {
    {true, "NEWS_MENU"}, {true, "CHAPTER_TITLE"}, {false, nullptr}, {true, "ITEM_MENU"}, {true, "SHOP_MENU"}};

void Show(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}

// Passes null through, so Start can chain it for a tab without a button or a child.
Image* ImageOfFirstChild(const GameObject* g) {
  GameObject* c = g ? g->GetChild(0) : nullptr;
  return c ? c->GetComponent<Image>() : nullptr;
}
}  // namespace

GameObject* MenuManager::Page(int tab) const {
  switch (tab) {
    case HOME: return home.get();
    case STAGE: return stage.get();
    case RANK: return rank.get();
    case ITEM: return item.get();
    case SHOP: return shop.get();
    default: return nullptr;
  }
}

Button* MenuManager::TabButton(int tab) const {
  switch (tab) {
    case HOME: return homeButton.get();
    case STAGE: return stageButton.get();
    case RANK: return rankButton.get();
    case ITEM: return itemButton.get();
    case SHOP: return shopButton.get();
    default: return nullptr;
  }
}

void MenuManager::Start() {
  Ref<GameObject>* pages[] = {&home, &stage, &rank, &item, &shop};
  // Children found here replace whatever the page fields held, so the first five children must
  // stay in tab order.
  for (int i = 0; i < TAB_NUM; ++i)
    if (GameObject* c = gameObject().GetChild(i)) pages[i]->Reset(c);
  windHide();
  Show(stage, true);
  SetTitle(TABS[STAGE].titleKey);
  Ref<Image>* backs[] = {&homeButtonBack, &stageButtonBack, &rankButtonBack, &itemButtonBack, &shopButtonBack};
  Ref<Image>* fronts[] = {&homeButtonFront, &stageButtonFront, &rankButtonFront, &itemButtonFront, &shopButtonFront};
  for (int i = 0; i < TAB_NUM; ++i) {
    Button* b = TabButton(i);
    // The button's first child holds the back image, and that child's own first child holds the
    // front image.
    GameObject* back = b ? b->gameObject().GetChild(0) : nullptr;
    backs[i]->Reset(back ? back->GetComponent<Image>() : nullptr);
    fronts[i]->Reset(ImageOfFirstChild(back));
  }
  // Needs the images collected just above; before that there is nothing to colour.
  ColourButtons(STAGE);
  // Coming back from a bonus stage opens the home tab instead. The flag is left set here because
  // TabRoutine still has to see it, and clears it.
  if (MainStatusManager::Instance && MainStatusManager::Instance->isBackFromBonusStage) openHome();
}

void MenuManager::SetTitle(const char* key) {
  titleKey_ = key;
  if (Text* t = title.get()) t->SetText(shownTitle_ = Localize(key));
}

void MenuManager::Update() {
  if (Text* t = title.get(); t && titleKey_ && t->text.empty()) t->SetText(shownTitle_ = Localize(titleKey_));
}

void MenuManager::RelabelTitle() {
  // MapIconManager also writes titles, so the text is replaced only while it is still the one
  // written here.
  if (Text* t = title.get(); t && titleKey_ && t->text == shownTitle_) t->SetText(shownTitle_ = Localize(titleKey_));
}

// Without a fade this is false and FadeCanTouch is true. The open methods then go ahead, but a
// loop waiting for black would never end, so TabRoutine enters it only when there is a fade.
bool MenuManager::FadeIsOut() const { return fade && fade->isOut; }
bool MenuManager::FadeCanTouch() const { return !fade || fade->canTouch; }

void MenuManager::openHome() {
  // A press is ignored on the tab already open or while the screen is black.
  if (nowTab != HOME && !FadeIsOut()) StartSequence(TabRoutine(HOME));
}

void MenuManager::openStage() {
  // On a chapter panel the stage tab leads back to the slider.
  const bool onSlider = nowTab == STAGE && (!mim || mim->selectslider);
  if (!FadeIsOut() && !onSlider) StartSequence(TabRoutine(STAGE));
}

void MenuManager::openRank() {
  // Runs even when the rank tab is already open, so pressing it again returns from the view to the
  // settings.
  Show(RankSetting, true);
  Show(RankView, false);
  if (nowTab != RANK && !FadeIsOut()) StartSequence(TabRoutine(RANK));
}

void MenuManager::openItem() {
  if (nowTab != ITEM && !FadeIsOut()) StartSequence(TabRoutine(ITEM));
}

void MenuManager::openShop() {
  if (nowTab != SHOP && !FadeIsOut()) StartSequence(TabRoutine(SHOP));
}

void MenuManager::ButtonRock() {
  for (int i = 0; i < TAB_NUM; ++i)
    if (Button* b = TabButton(i)) b->interactable = false;
}

void MenuManager::ButtonAble() {
  for (int i = 0; i < TAB_NUM; ++i)
    if (Button* b = TabButton(i)) b->interactable = true;
}

void MenuManager::windHide() {
  for (int i = 0; i < TAB_NUM; ++i)
    if (GameObject* p = Page(i)) p->SetActive(false);
}

void MenuManager::ShowTab(int tab) {
  windHide();
  if (GameObject* p = Page(tab)) p->SetActive(true);
  Show(titleBox, TABS[tab].titleShown);
  // A tab without a key leaves the previous title text in the hidden box.
  if (TABS[tab].titleKey) SetTitle(TABS[tab].titleKey);
  nowTab = tab;
}

void MenuManager::ColourButtons(int selected) {
  // Four colours are needed: 0 and 1 are back and front of an unselected tab, 2 and 3 those of the
  // selected one. A shorter list leaves the buttons as they are.
  if (ButtonColor.size() < 4) return;
  const Ref<Image>* backs[] = {&homeButtonBack, &stageButtonBack, &rankButtonBack, &itemButtonBack, &shopButtonBack};
  const Ref<Image>* fronts[] = {&homeButtonFront, &stageButtonFront, &rankButtonFront, &itemButtonFront,
                                &shopButtonFront};
  for (int i = 0; i < TAB_NUM; ++i) {
    const bool on = i == selected;
    if (Image* b = backs[i]->get()) b->color = ButtonColor[on ? 2 : 0];
    if (Image* f = fronts[i]->get()) f->color = ButtonColor[on ? 3 : 1];
  }
}

Sequence MenuManager::TabRoutine(int tab) {
  if (FadeOutManager* f = fade.get()) f->BlackOut();
  // Locked before the first wait, so no other tab button can be pressed while this switch is under
  // way.
  ButtonRock();
  MainStatusManager* msm = MainStatusManager::Instance;
  if (tab == HOME && msm && msm->isBackFromBonusStage) {
    // Used up here, so only the first opening of home after a bonus stage skips the wait for
    // black.
    msm->isBackFromBonusStage = false;
  } else if (fade) {
    while (!FadeIsOut()) co_await WaitFrame();
    co_await WaitSeconds(AFTER_BLACK_OUT_SECONDS);
  }
  ShowTab(tab);
  if (tab == STAGE)
    if (MapIconManager* m = mim.get()) m->SliderSet();
  ColourButtons(tab);
  // Done for every tab, so the map is back on its slider whenever the stage tab is next opened.
  if (MapIconManager* m = mim.get()) m->Resets();
  if (FadeOutManager* f = fade.get()) f->BlackIn();
  if (tab == ITEM || tab == SHOP) {
    while (fade && fade->canTouch) co_await WaitFrame();
  } else {
    while (!FadeCanTouch()) co_await WaitFrame();
  }
  ButtonAble();
}

void MenuManager::TransStory() {
  for (int i = 0; i < TAB_NUM; ++i)
    if (GameObject* p = Page(i)) p->SetActive(i == STAGE);
  nowTab = STAGE;
  Show(titleBox, true);
  SetTitle(TABS[STAGE].titleKey);
  ColourButtons(STAGE);
  MapIconManager* m = mim.get();
  const MainStatusManager* msm = MainStatusManager::Instance;
  if (!m || !msm) return;
  // After stages 1 to 9 the player returns to the panel of the chapter just played.
  bool panel = msm->stage < 10;
  if (!panel) {
    // A boss clear that completed the furthest chapter shows the slider with the new chapter.
    const DatabaseManager* db = DatabaseManager::Instance;
    const PlayerData* record = db && db->playerData ? &*db->playerData : nullptr;
    // Clearing chapter 3's boss for the first time makes the progress chapter 3, stage 0, so the
    // slider stays. Replaying chapter 2's boss with that progress finds a different chapter and
    // opens the panel, as does a missing record.
    panel = !record || record->GetChapterProgress() != msm->chapter || record->GetStageProgress() > 0;
  }
  if (panel) m->GoPanel();
  // GoPanel draws its icons only after a short delay, so the progress read here reaches them. If
  // the record comes later still, WitRoutine draws the open panel again.
  m->SliderSet();
}

// The back and front images are not registered, because Start finds them through the buttons.
void MenuManager::Reflect(TypeBuilder<MenuManager>& b) {
  b.Field("nowTab", &MenuManager::nowTab)
      .Field("home", &MenuManager::home)
      .Field("stage", &MenuManager::stage)
      .Field("rank", &MenuManager::rank)
      .Field("item", &MenuManager::item)
      .Field("shop", &MenuManager::shop)
      .Field("titleBox", &MenuManager::titleBox)
      .Field("title", &MenuManager::title)
      .Field("fade", &MenuManager::fade)
      .Field("homeButton", &MenuManager::homeButton)
      .Field("stageButton", &MenuManager::stageButton)
      .Field("rankButton", &MenuManager::rankButton)
      .Field("itemButton", &MenuManager::itemButton)
      .Field("shopButton", &MenuManager::shopButton)
      .Field("RankSetting", &MenuManager::RankSetting)
      .Field("RankView", &MenuManager::RankView)
      .Field("ButtonColor", &MenuManager::ButtonColor)
      .Field("mim", &MenuManager::mim)
      .Operation("openHome", &MenuManager::openHome)
      .Operation("openStage", &MenuManager::openStage)
      .Operation("openRank", &MenuManager::openRank)
      .Operation("openItem", &MenuManager::openItem)
      .Operation("openShop", &MenuManager::openShop)
      .Operation("ButtonRock", &MenuManager::ButtonRock)
      .Operation("ButtonAble", &MenuManager::ButtonAble)
      .Operation("windHide", &MenuManager::windHide)
      .Operation("TransStory", &MenuManager::TransStory);
}

}  // namespace bh
