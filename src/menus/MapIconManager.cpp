/*
 * Runs the chapter slider and the stage panels behind it, switching between them while the screen
 * is black. SliderSet takes the progress from the player record, or the maximum in debug mode,
 * into `clearCapter` and `clearStage`, which the slider layout and every MapIcon read. Choosing a
 * chapter stores it, fades, shows its panel and then has CapterSet number and draw the icons; Back
 * returns to the slider the same way. The record and the text table may both arrive late, so the
 * labels and the layout are redone once they do.
 */
#include "menus/MapIconManager.h"

#include "localization/TextKeys.h"
#include "menus/DebugStage.h"
#include "menus/MapIcon.h"
#include "menus/MapSelectWindowManager.h"
#include "online/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"
#include "player/ComponentLink.h"
#include "player/MainStatusManager.h"
#include "stage/FadeOutManager.h"

namespace bh {

namespace {
void Show(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}

// Null until the database manager exists and holds player data. Callers either poll for it or do
// without it, so the pointer is fetched anew rather than kept in a field.
PlayerData* Record() {
  DatabaseManager* db = DatabaseManager::Instance;
  return db && db->playerData ? &*db->playerData : nullptr;
}
}  // namespace

GameObject* MapIconManager::Panel(int index) const {
  const Ref<GameObject>* panels[] = {&panel1, &panel2, &panel3, &panel4, &panel5};
  return index >= 0 && index < PANEL_NUM ? panels[index]->get() : nullptr;
}

GameObject* MapIconManager::PanelOf(int chapter) const {
  // Chapter 7 gives (7 - 1) % 5 = 1, the second panel, which chapter 2 also gets. IconsOf uses the
  // same formula, so panel and icon list always match.
  return chapter >= 1 && chapter <= CHAPTER_NUM ? Panel((chapter - 1) % PANEL_NUM) : nullptr;
}

const std::vector<Ref<MapIcon>>* MapIconManager::IconsOf(int chapter) const {
  if (chapter < 1 || chapter > CHAPTER_NUM) return nullptr;
  const std::vector<Ref<MapIcon>>* icons[] = {&chapter16, &chapter27, &chapter38, &chapter49, &chapter510};
  return icons[(chapter - 1) % PANEL_NUM];
}

// Fills only what is still unset: a panel or icon list that already has a value is kept, so
// nothing is added to a list twice.
void MapIconManager::TakeChildren() {
  GameObject& me = gameObject();
  if (!sllider) sllider.Reset(me.GetChild(0));
  Ref<GameObject>* panels[] = {&panel1, &panel2, &panel3, &panel4, &panel5};
  std::vector<Ref<MapIcon>>* icons[] = {&chapter16, &chapter27, &chapter38, &chapter49, &chapter510};
  if (GameObject* holder = me.GetChild(1))
    for (int i = 0; i < PANEL_NUM; ++i) {
      if (!*panels[i]) panels[i]->Reset(holder->GetChild(i));
      GameObject* p = panels[i]->get();
      if (!p || !icons[i]->empty()) continue;
      // A panel's stage icons are its children that carry one, in order.
      for (const auto& c : p->children())
        if (auto* icon = c->GetComponent<MapIcon>()) icons[i]->emplace_back(icon);
    }
  if (!backButton) backButton.Reset(me.GetChild(2));
  if (!easyModeButton) easyModeButton.Reset(me.GetChild(3));
}

void MapIconManager::Start() {
  // The children come first because Resets and LabelEasyMode act on them. The button reads as
  // normal mode until EasyModeLabelWhenRecord finds the record and puts the real mode on it.
  TakeChildren();
  Resets();
  LabelEasyMode(false);
  SliderSet();
  StartSequence(EasyModeLabelWhenRecord());
}

void MapIconManager::SetTitle(const char* key) {
  titleKey_ = key;
  // The written text is remembered so that RelabelTitle can tell whether the title on screen is
  // still this one.
  if (Text* t = title.get()) t->SetText(shownTitle_ = Localize(key));
}

void MapIconManager::Update() {
  // Localize can give an empty string before the table is there, so an empty title is tried again
  // each frame until it gets a text.
  if (Text* t = title.get(); t && titleKey_ && t->text.empty()) t->SetText(shownTitle_ = Localize(titleKey_));
  if (easyShown_ >= 0 && !easyFromTable_) LabelEasyMode(easyShown_ == 1);
}

void MapIconManager::RelabelTitle() {
  if (Text* t = title.get(); t && titleKey_ && t->text == shownTitle_) t->SetText(shownTitle_ = Localize(titleKey_));
  if (easyShown_ >= 0) LabelEasyMode(easyShown_ == 1);
}

// A scene without a fade counts as already black, so nothing waits for it.
bool MapIconManager::FadeIsOut() const { return !fade || fade->isOut; }

void MapIconManager::SliderSet() {
  // Without a debug switch in the scene the switch counts as off.
  if (ds && ds->isDebug) {
    isDebug = true;
    // SetIcon treats each chapter up to `clearCapter` as cleared, so 10 opens every stage.
    clearCapter = CHAPTER_NUM;
    clearStage = STAGE_NUM;
  } else {
    isDebug = false;
    Wit();
  }
  LayOutSlider();
}

void MapIconManager::LayOutSlider() {
  for (int j = 0; j < CHAPTER_NUM && j < static_cast<int>(slliderIcon.size()); ++j) {
    GameObject* icon = slliderIcon[j].get();
    if (!icon) continue;
    // `j` counts from 0 while chapters count from 1. With clearCapter 2 the icons of chapters 1 to
    // 3 show, and the mark is hidden only on chapter 3, the one in progress.
    icon->SetActive(j <= clearCapter);
    GameObject* marks = icon->GetChild(2);
    if (GameObject* mark = marks ? marks->GetChild(1) : nullptr) mark->SetActive(j != clearCapter);
  }
}

void MapIconManager::Wit() { StartSequence(WitRoutine()); }

// Polls until the record exists, then copies its progress. With the record already there it never
// waits, and the caller's own layout is enough.
Sequence MapIconManager::WitRoutine() {
  bool waited = false;
  while (!Record()) {
    waited = true;
    co_await WaitSeconds(WIT_POLL_SECONDS);
  }
  const PlayerData* record = Record();
  clearCapter = record->GetChapterProgress();
  clearStage = record->GetStageProgress();
  // A record that came late: what was laid out with the old values is laid out again.
  if (waited && !isDebug) {
    LayOutSlider();
    // An open chapter panel was drawn with the old progress too, so its icons are set again; on
    // the slider there are none to redraw.
    if (!selectslider) StartSequence(CapterSet());
  }
}

void MapIconManager::ChooseChapter(int chapter) {
  // The status object keeps the chapter so that GoPanel can reopen the same panel after a stage.
  if (MainStatusManager* msm = MainStatusManager::Instance) msm->chapter = chapter;
  thisChapter = chapter;
  StartSequence(PanelRoutine(chapter));
}

Sequence MapIconManager::PanelRoutine(int chapter) {
  if (FadeOutManager* f = fade.get()) f->BlackOut();
  if (fade) {
    while (!FadeIsOut()) co_await WaitFrame();
    // The short extra wait follows full black, and only then are the panels swapped.
    co_await WaitSeconds(AFTER_BLACK_OUT_SECONDS);
  }
  ShowPanel(chapter);
  if (FadeOutManager* f = fade.get()) f->BlackIn();
}

void MapIconManager::ShowPanel(int chapter) {
  Show(sllider, false);
  // A chapter outside 1 to 10 has no panel, so the comparison fails for all five and they are all
  // hidden.
  for (int i = 0; i < PANEL_NUM; ++i)
    if (GameObject* p = Panel(i)) p->SetActive(p == PanelOf(chapter));
  Show(backButton, true);
  Show(easyModeButton, true);
  // MenuManager::openStage reads this flag: while it is false, pressing the stage tab again leads
  // back to the slider.
  selectslider = false;
  SetTitle("STAGE_TITLE");
  StartSequence(CapterSet());
}

void MapIconManager::GoPanel() {
  // Without a status object the chapter is 0, which has neither panel nor icons.
  const int chapter = MainStatusManager::Instance ? MainStatusManager::Instance->chapter : 0;
  thisChapter = chapter;
  ShowPanel(chapter);
}

Sequence MapIconManager::CapterSet() {
  co_await WaitSeconds(ICON_REFRESH_DELAY);
  // `thisChapter` is read after the delay, so when two chapters are chosen in quick succession,
  // both runs draw the later one.
  const std::vector<Ref<MapIcon>>* icons = IconsOf(thisChapter);
  if (!icons) co_return;
  for (int j = 0; j < STAGE_NUM && j < static_cast<int>(icons->size()); ++j)
    if (MapIcon* icon = (*icons)[j].get()) {
      // Chapters 3 and 8 use the same icon objects, so each visit rewrites the chapter before
      // SetIcon reads it. Index 3 becomes stage 4.
      icon->chapter = thisChapter;
      icon->stage = j + 1;
      icon->SetIcon();
    }
}

void MapIconManager::ShowSlider() {
  Show(sllider, true);
  for (int i = 0; i < PANEL_NUM; ++i)
    if (GameObject* p = Panel(i)) p->SetActive(false);
  Show(backButton, false);
  Show(easyModeButton, false);
  selectslider = true;
}

void MapIconManager::Resets() { ShowSlider(); }

void MapIconManager::Back() {
  // Progress is read again before the fade, so the slider is already up to date when BackRoutine
  // reveals it.
  SliderSet();
  StartSequence(BackRoutine());
}

Sequence MapIconManager::BackRoutine() {
  if (FadeOutManager* f = fade.get()) f->BlackOut();
  if (fade) {
    while (!FadeIsOut()) co_await WaitFrame();
    co_await WaitSeconds(AFTER_BLACK_OUT_SECONDS);
  }
  ShowSlider();
  SetTitle("CHAPTER_TITLE");
  if (FadeOutManager* f = fade.get()) f->BlackIn();
}

void MapIconManager::LabelEasyMode(bool easy) {
  easyShown_ = easy ? 1 : 0;
  std::string label = Localize(easy ? TextKeys::EASY_MODE_BUTTON : TextKeys::NORMAL_MODE_BUTTON);
  // While this is false, Update calls LabelEasyMode again each frame, so the English fallback
  // gives way once the table has the text.
  easyFromTable_ = !label.empty();
  if (label.empty()) label = easy ? EASY_MODE_LABEL : NORMAL_MODE_LABEL;  // until the table arrives
  // When the button does not take the call by name, the label is written straight to a Text below
  // it.
  if (!link::CallOn(easyModeButton.get(), "SetButtonName", label))
    if (Text* t = easyModeButton ? easyModeButton->GetComponentInChildren<Text>(true) : nullptr) t->SetText(label);
}

void MapIconManager::IsEasyMode() {
  const PlayerData* record = Record();
  // No record counts as normal mode.
  LabelEasyMode(record && record->isEasyMode);
}

Sequence MapIconManager::EasyModeLabelWhenRecord() {
  while (!Record()) co_await WaitSeconds(WIT_POLL_SECONDS);
  IsEasyMode();
}

void MapIconManager::EasyMode() {
  PlayerData* record = Record();
  if (!record) {
    Log::Warning("MapIconManager: no player record to switch the mode of");
    return;
  }
  // The mode is flipped in the record first, then saved, and the label is taken from the new
  // value.
  record->isEasyMode = !record->isEasyMode;
  record->SaveIsEasyMode();
  LabelEasyMode(record->isEasyMode);
}

// ChooseChapter is not registered; the ten Capter operations, which take no argument, each call it
// with their own number.
void MapIconManager::Reflect(TypeBuilder<MapIconManager>& b) {
  b.Field("isDebug", &MapIconManager::isDebug)
      .Field("clearCapter", &MapIconManager::clearCapter)
      .Field("clearStage", &MapIconManager::clearStage)
      .Field("ds", &MapIconManager::ds)
      .Field("thisChapter", &MapIconManager::thisChapter)
      .Field("selectslider", &MapIconManager::selectslider)
      .Field("title", &MapIconManager::title)
      .Field("fade", &MapIconManager::fade)
      .Field("sllider", &MapIconManager::sllider)
      .Field("slliderIcon", &MapIconManager::slliderIcon)
      .Field("panel1", &MapIconManager::panel1)
      .Field("panel2", &MapIconManager::panel2)
      .Field("panel3", &MapIconManager::panel3)
      .Field("panel4", &MapIconManager::panel4)
      .Field("panel5", &MapIconManager::panel5)
      .Field("chapter16", &MapIconManager::chapter16)
      .Field("chapter27", &MapIconManager::chapter27)
      .Field("chapter38", &MapIconManager::chapter38)
      .Field("chapter49", &MapIconManager::chapter49)
      .Field("chapter510", &MapIconManager::chapter510)
      .Field("backButton", &MapIconManager::backButton)
      .Field("easyModeButton", &MapIconManager::easyModeButton)
      .Field("mswm", &MapIconManager::mswm)
      .Operation("SliderSet", &MapIconManager::SliderSet)
      .Operation("GoPanel", &MapIconManager::GoPanel)
      .Operation("Resets", &MapIconManager::Resets)
      .Operation("Back", &MapIconManager::Back)
      .Operation("Capter1", &MapIconManager::Capter1)
      .Operation("Capter2", &MapIconManager::Capter2)
      .Operation("Capter3", &MapIconManager::Capter3)
      .Operation("Capter4", &MapIconManager::Capter4)
      .Operation("Capter5", &MapIconManager::Capter5)
      .Operation("Capter6", &MapIconManager::Capter6)
      .Operation("Capter7", &MapIconManager::Capter7)
      .Operation("Capter8", &MapIconManager::Capter8)
      .Operation("Capter9", &MapIconManager::Capter9)
      .Operation("Capter10", &MapIconManager::Capter10)
      .Operation("EasyMode", &MapIconManager::EasyMode)
      .Operation("IsEasyMode", &MapIconManager::IsEasyMode)
      .Operation("Wit", &MapIconManager::Wit);
}

}  // namespace bh
