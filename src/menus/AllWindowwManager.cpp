/*
 * Chooses the clear-conditions texts by the chapter and stage held in MainStatusManager. Start
 * launches FillTexts, which waits frame by frame for the text table and then writes the title and
 * content widgets once. Chapters above 100 count as bonus stages and get fixed texts; other stages
 * get the list built by NormalStageConditions. reOpen is independent of this and works on the
 * `isAct` flags of the two miss windows.
 */
#include "menus/AllWindowwManager.h"

#include "menus/MissWindow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"
#include "player/MainStatusManager.h"

namespace bh {

namespace {

// A line break, an ideographic space, a space and another ideographic space.
constexpr const char* REWARD_INDENT = "\n\u3000 \u3000<size=30>(";

}  // namespace

// The size tags nest: 40 spans the whole list, while each REWARD_INDENT opens a 30 and a
// parenthesis that the following ")</size>" closes. The second "</size>" at the very end closes
// the 40, so indent and endings must change together.
std::string AllWindowwManager::NormalStageConditions() {
  const std::string reward = Localize("CLEAR_CONDITIONS_REWARDS");
  return std::string("<size=40>") + Localize("CLEAR_CONDITIONS_1") + REWARD_INDENT + reward + ")</size>\n\n" +
         Localize("CLEAR_CONDITIONS_2") + REWARD_INDENT + reward + ")</size>\n\n" + Localize("CLEAR_CONDITIONS_3") +
         REWARD_INDENT + reward + ")</size></size>";
}

MissWindow* AllWindowwManager::ConditionsWindow() const {
  return clearConditionsWindow ? clearConditionsWindow->GetComponent<MissWindow>() : nullptr;
}

void AllWindowwManager::Start() {
  const MainStatusManager* m = MainStatusManager::Instance;
  // The bonus stage waits until the player has read its condition.
  if (m && m->chapter > 100) OpenWindowClearConditionsWindow();
  StartSequence(FillTexts());
}

Sequence AllWindowwManager::FillTexts() {
  // A stage started directly may start before its text table has arrived.
  while (Localize("CLEAR_CONDITIONS_TITLE").empty()) co_await WaitFrame{};
  const MainStatusManager* m = MainStatusManager::Instance;
  // Without a status manager this counts as chapter 1, stage 1, which leaves both widgets as they
  // are.
  const int chapter = m ? m->chapter : 1, stage = m ? m->stage : 1;
  Text* title = clearConditionsTitle.get();
  Text* content = clearConditionsContent.get();
  if (chapter > 100) {
    if (title) title->text = Localize("CLEAR_CONDITIONS_TITLE");
    if (content && stage == 1) content->text = Localize("CLEAR_CONDITIONS_CONTENT_1");
    if (content && stage == 2) content->text = Localize("CLEAR_CONDITIONS_CONTENT_2");
    co_return;
  }
  // The very first stage keeps the texts its widgets already hold.
  if (chapter == 1 && stage == 1) co_return;
  if (title) {
    title->alignment = TextAnchor::LowerCenter;
    title->text = "<size=50>" + Localize("CLEAR_CONDITIONS_TITLE_NORMAL") + "</size>";
  }
  if (content) {
    content->alignment = TextAnchor::MiddleLeft;
    content->lineSpacing = -20.0f;
    content->text = NormalStageConditions();
  }
}

void AllWindowwManager::OpenWindowClearConditionsWindow() {
  if (MissWindow* w = ConditionsWindow()) w->OpenWindowClearConditionsWindow();
  else Log::Warning("AllWindowwManager: no clear-conditions window");
}

// `mw` is asked first and wins if both flags are set; with neither set the call does nothing.
// Clearing `isAct` uses the request up, so it has to be set again before another call can act.
void AllWindowwManager::reOpen() {
  MissWindow* w = mw && mw->isAct ? mw.get() : pw && pw->isAct ? pw.get() : nullptr;
  if (!w) return;
  w->isAct = false;
  w->CloseLive();
}

void AllWindowwManager::Reflect(TypeBuilder<AllWindowwManager>& b) {
  b.Field("mw", &AllWindowwManager::mw)
      .Field("pw", &AllWindowwManager::pw)
      .Field("clearConditionsWindow", &AllWindowwManager::clearConditionsWindow)
      .Field("clearConditionsTitle", &AllWindowwManager::clearConditionsTitle)
      .Field("clearConditionsContent", &AllWindowwManager::clearConditionsContent)
      .Operation("OpenWindowClearConditionsWindow", &AllWindowwManager::OpenWindowClearConditionsWindow)
      .Operation("reOpen", &AllWindowwManager::reOpen);
}

}  // namespace bh
