/*
 * Pairs every opening of a stage window with Hold(true) and every closing with Hold(false), which
 * sets isPose on the run state. On the miss and pause path a retry spends a life from the player
 * record and reloads the stage, while giving up loads the UI scene; both share leaving_, so only
 * one departure starts. On the rank path Start builds hidden rows, opening asks the database for a
 * time and a score list, the callbacks fill the rows, and closing hands over to the result window.
 * Absent references are tolerated: the step that needs them is skipped.
 */
#include "menus/MissWindow.h"

#include "menus/ResultWindow.h"
#include "online/ClearTimeText.h"
#include "online/DatabaseManager.h"
#include "online/RankingContentView.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/ComponentLink.h"
#include "player/MainStatusManager.h"
#include "player/PlayerCondition.h"
#include "stage/StageContext.h"

namespace bh {

namespace {

// Retry reloads chapters 1 and 2 by their own scene name; from this chapter on it goes through
// "ReLoadScene" instead.
constexpr int FIRST_DOWNLOADED_CHAPTER = 3;
constexpr const char* TUTORIAL_SCENE = "1-1";

// Gives the live record inside the database manager, not a copy, so Retry's change to the life
// count is seen by all who read it there. Null when there is no manager or it holds no player data
// yet; each caller checks.
PlayerData* Record() {
  DatabaseManager* m = DatabaseManager::Instance;
  return m && m->playerData ? &*m->playerData : nullptr;
}

void SetShown(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

}  // namespace

// A run state already assigned to pc is kept; only an empty one is looked up on the stage root.
// The counter is switched off here because the window starts closed, and OpenWindow switches it
// on.
void MissWindow::Awake() {
  SimpleWindow::Awake();
  if (!pc)
    if (GameObject* root = stage::StageRootOr(world(), nullptr)) pc.Reset(root->GetComponent<PlayerCondition>());
  RunCounter(false);
}

// Only the rank-show instance needs rows; the other windows of this class leave here.
void MissWindow::Start() {
  if (!isRankShowMissWindow) return;
  MakeRows(rankingContentListTime, contentTransformTime.get());
  MakeRows(rankingContentListScore, contentTransformScore.get());
}

// Makes the rows of one list from the template, unless the list already has rows or there is no
// parent to put them under. Start calls it once for times and once for scores.
void MissWindow::MakeRows(std::vector<Ref<RankingContentView>>& rows, GameObject* parent) {
  if (!rows.empty() || !parent) return;
  if (rankingDataTemplate.empty()) {
    Log::Warning("MissWindow on " + gameObject().name() + ": no rankingDataTemplate for the rank rows");
    return;
  }
  for (int i = 0; i < SHOW_RANKING_LIST_NUM; ++i) {
    GameObject* row = world().Instantiate(rankingDataTemplate, {0, 0, 0}, {0, 0, 0}, parent);
    if (!row) return;
    // Row i moves down from the template's own place: with a rowHeight of 110 the three rows sit
    // 0, 110 and 220 units lower.
    if (auto* rt = row->GetComponent<RectTransform>()) rt->anchoredPosition.y -= static_cast<float>(i) * rowHeight;
    // Rows stay hidden until ShowRanking has data for them, so the template's placeholder contents
    // don't show while the request runs.
    row->SetActive(false);
    // The reference is stored even when the row has no view. Index i must stay the row of place i
    // + 1, and ShowRanking skips the empty ones.
    rows.emplace_back(row->GetComponent<RankingContentView>());
  }
}

// Sets a plain flag, not a count: with two windows open, the first to close releases the stage for
// both.
void MissWindow::Hold(bool hold) {
  if (PlayerCondition* c = pc.get()) c->isPose = hold;
}

// Finds the counter by component name and does nothing when lcm is unset or has no such component.
void MissWindow::RunCounter(bool run) {
  if (Component* c = link::On(lcm.get(), "LivesCountManager")) c->SetEnabled(run);
}

// Copies lives and diamonds from the record as they are now. The texts don't follow later changes,
// so OpenWindow and CloseLive call this again.
void MissWindow::WriteRecordTexts() {
  const PlayerData* record = Record();
  if (!record) return;
  if (Text* t = livesText.get()) t->text = std::to_string(record->life);
  if (Text* t = gemText.get()) t->text = std::to_string(record->gem);
}

// A cleared stage (isGoal) keeps the window shut, so a late miss can't cover the goal. Without a
// run state it stays shut too, with a warning. The two texts are rewritten in all three cases.
void MissWindow::OpenWindow() {
  PlayerCondition* c = pc.get();
  if (!c) Log::Warning("MissWindow on " + gameObject().name() + ": no run state");
  if (c && !c->isGoal) {
    SimpleWindow::OpenWindow();
    Hold(true);
    RunCounter(true);
  }
  WriteRecordTexts();
}

void MissWindow::CloseWindow() {
  SimpleWindow::CloseWindow();
  Hold(false);
  RunCounter(false);
}

// Leaves by one of three ways: no record means a warning and nothing spent, no life means the
// lives window, and otherwise one life is spent and the stage reloads. leaving_ is set only on the
// last way, so the player can tap again after getting lives.
void MissWindow::Retry() {
  PlayerData* record = Record();
  if (!record) {
    Log::Warning("Retry: no player record; nothing to spend");
    return;
  }
  if (leaving_) return;  // a second tap while the stage reloads would spend a second life
  // OpenLive and isAct follow even when the lives window could not be opened, so this window's
  // animator state changes either way.
  if (record->life <= 0) {
    if (!link::CallOn(lhm.get(), "OpenWindow")) Log::Warning("Retry: no lives window to open");
    OpenLive();
    isAct = true;
    return;
  }
  leaving_ = true;
  StartLoad();
  // The life is taken and saved before the load is requested, because the scene change ends this
  // window. A record with 3 lives is stored with 2.
  --record->life;
  record->SaveLife();
  const Scene* active = world().activeScene();
  const std::string sceneName = active ? active->name() : std::string();
  if (sceneName == TUTORIAL_SCENE) {
    // The tutorial stage keeps its place across the reload: progressSave gets one step less than
    // the current progress, so progress 5 is kept as 4. If the value is missing or not an integer,
    // only a warning follows and the retry goes on.
    Component* tutorial = link::Find(world(), "TutorialManager");
    const nlohmann::json progress = link::Get(tutorial, "progress");
    if (!progress.is_number_integer() || !link::Set(tutorial, "progressSave", progress.get<int>() - 1))
      Log::Warning("Retry: no tutorial progress to keep");
  }
  const MainStatusManager* m = MainStatusManager::Instance;
  // Without a status manager the chapter counts as 1, which reloads the active scene by name.
  const int chapter = m ? m->chapter : 1;
  world().LoadSceneAsync(chapter < FIRST_DOWNLOADED_CHAPTER ? sceneName : std::string("ReLoadScene"),
                         LoadSceneMode::Single);
}

// Shares leaving_ with Retry, so a tap on one button after the other can't start a second scene
// load or spend a life on the way out.
void MissWindow::GiveUp() {
  if (leaving_) return;
  leaving_ = true;
  // Chapters from 100 on are the bonus stages; the flag is set on the status manager before the
  // load so that it is there when the UI scene starts.
  if (MainStatusManager* m = MainStatusManager::Instance; m && m->chapter >= 100) m->isBackFromBonusStage = true;
  world().LoadSceneAsync("UI", LoadSceneMode::Single);
}

// The counter shown here stops while the lives window is in front. "LiveClose" is true from this
// call until CloseLive, which also rereads the texts, since the record may have gained lives
// meanwhile.
void MissWindow::OpenLive() {
  RunCounter(false);
  if (Animator* a = GetComponent<Animator>()) a->SetBool("LiveClose", true);
}

void MissWindow::CloseLive() {
  WriteRecordTexts();
  RunCounter(true);
  if (Animator* a = GetComponent<Animator>()) a->SetBool("LiveClose", false);
}

// Sizes the panel for the chapter and mode, requests both lists, then opens at once without
// waiting for them. Rows appear as each answer comes in.
void MissWindow::OpenWindowStageRankShowWindow() {
  Hold(true);
  const MainStatusManager* m = MainStatusManager::Instance;
  const int chapter = m ? m->chapter : 1, stage = m ? m->stage : 1;
  // Above chapter 100 only the time list is shown: the score title, score list and own score row
  // are hidden, and the panel shrinks to 900.
  if (chapter > 100) {
    if (Text* t = rankScoreTitleText.get()) t->gameObject().SetActive(false);
    SetShown(rankShowContentScore.get(), false);
    if (RankingContentView* v = selfRankingViewScore.get()) v->gameObject().SetActive(false);
    if (RectTransform* r = rankShowWindowContent.get()) r->sizeDelta.y = RANK_PANEL_HEIGHT_BONUS;
  } else {
    if (RectTransform* r = rankShowWindowContent.get()) r->sizeDelta.y = RANK_PANEL_HEIGHT;
    const PlayerData* record = Record();
    // Sets the height again, to 1250 in easy mode and 1500 otherwise, and shows or hides the
    // player's own rows. No record counts as normal mode.
    SetSizeRankContent(record && record->isEasyMode);
  }
  if (DatabaseManager* db = DatabaseManager::Instance) {
    // The callbacks hold a Ref instead of this and look it up when they run, because the window
    // may be gone by then. Chapter and stage are copied in for the error text.
    Ref<MissWindow> self(this);
    const std::string ch = std::to_string(chapter), st = std::to_string(stage);
    db->SetupRankingData(ch, st, RankingData::RankingDataType::TIME, [self, chapter, stage] {
      if (MissWindow* w = self.get()) w->OnTimeRanking(chapter, stage);
    });
    db->SetupRankingData(ch, st, RankingData::RankingDataType::SCORE, [self, chapter, stage] {
      if (MissWindow* w = self.get()) w->OnScoreRanking(chapter, stage);
    });
  } else {
    Log::Warning("rank-show window: no player database; the lists stay empty");
  }
  SimpleWindow::OpenWindow();
}

// Releases the stage before the result window opens. That window is reached through the run
// state's rw object, so without pc or rw the chain ends here with a warning.
void MissWindow::CloseWindowStageRankShowWindow() {
  if (!isOpen()) return;  // a double tap would open the result window twice
  SimpleWindow::CloseWindow();
  Hold(false);
  PlayerCondition* c = pc.get();
  ResultWindow* result = c && c->rw ? c->rw->GetComponent<ResultWindow>() : nullptr;
  if (result) result->OpenReWindow();
  else Log::Warning("rank-show window: no result window to open");
}

// Easy mode drops both of the player's own rows, hence the lower panel. Calling it again with
// false brings them back.
void MissWindow::SetSizeRankContent(bool isEasyMode) {
  if (RectTransform* r = rankShowWindowContent.get())
    r->sizeDelta.y = isEasyMode ? RANK_PANEL_HEIGHT_EASY : RANK_PANEL_HEIGHT;
  for (RankingContentView* v : {selfRankingViewTime.get(), selfRankingViewScore.get()})
    if (v) v->gameObject().SetActive(!isEasyMode);
}

// Fills the visible rows from a list already in ranking order, since the position alone gives the
// place. Then it writes the player's own row: from the list if the player is in it, else from this
// run's data. With neither, that row keeps its text.
void MissWindow::ShowRanking(const std::vector<RankingClientData>& list, std::vector<Ref<RankingContentView>>& rows,
                             RankingContentView* self, bool score) {
  auto dataOf = [score](const RankingClientData& r) { return score ? std::to_string(r.score) : r.clearTime; };
  for (std::size_t i = 0; i < rows.size() && static_cast<int>(i) < SHOW_RANKING_LIST_NUM; ++i) {
    RankingContentView* row = rows[i].get();
    if (!row) continue;
    // Spare rows are hidden again: with two entries and three rows, rows 0 and 1 show places 1 and
    // 2, and row 2 goes off.
    const bool shown = i < list.size();
    row->gameObject().SetActive(shown);
    if (shown) row->Init(static_cast<int>(i) + 1, list[i].userName, dataOf(list[i]));
  }
  if (!self) return;
  const std::string& me = DatabaseManager::Instance ? DatabaseManager::Instance->playerID : std::string();
  const PlayerCondition* c = pc.get();
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (list[k].playerID != me) continue;
    const int compare = c ? c->COMPARE_RANKING : 20;
    // With a limit of 20, index 0 gives place 1 and index 19 gives place 20, while index 20 and
    // beyond pass 0 as the place. The first match ends the search.
    self->UpdateText(static_cast<int>(k) < compare ? static_cast<int>(k) + 1 : 0, list[k].userName, dataOf(list[k]));
    return;
  }
  if (c && c->nowRankingData) {
    const auto& now = *c->nowRankingData;
    // A run that is not in the list has no place, so 0 is passed. Its clear time goes through
    // ClearTimeToText here, whereas list entries carry their time as text.
    self->UpdateText(0, now.userName, score ? std::to_string(now.score) : ClearTimeToText(now.clearTime));
  }
}

// Uses the list in the order it arrives, unlike the scores, which are sorted first.
void MissWindow::OnTimeRanking(int chapter, int stage) {
  DatabaseManager* db = DatabaseManager::Instance;
  if (!db || !db->rankingTimeDataList) {
    Log::Error("Failed to get RankingData. chapter:" + std::to_string(chapter) + ", stage:" + std::to_string(stage) +
               ", dataType:TIME");
    return;
  }
  ShowRanking(db->rankingTimeDataList->list, rankingContentListTime, selfRankingViewTime.get(), false);
}

void MissWindow::OnScoreRanking(int chapter, int stage) {
  // Scores are requested for every chapter, but where the score part is hidden or absent the
  // answer is dropped before a missing list could be logged as an error.
  if (chapter > 100 || !rankShowContentScore) return;
  DatabaseManager* db = DatabaseManager::Instance;
  if (!db || !db->rankingScoreDataList) {
    Log::Error("Failed to get RankingData. chapter:" + std::to_string(chapter) + ", stage:" + std::to_string(stage) +
               ", dataType:SCORE");
    return;
  }
  // A stage nobody has ranked in yet is an empty list, not a failure: its rows are hidden.
  const std::vector<RankingClientData>* sorted = db->rankingScoreDataList->GetSortedScoreRanking();
  // A null result is treated as an empty list. The vector passed may be a temporary that ends with
  // this statement, so ShowRanking must not keep a reference to it.
  ShowRanking(sorted ? *sorted : std::vector<RankingClientData>{}, rankingContentListScore, selfRankingViewScore.get(),
              true);
}

// This pair only opens and holds, or closes and releases. It leaves the lives counter and the
// texts alone and doesn't look at isGoal.
void MissWindow::OpenWindowClearConditionsWindow() {
  SimpleWindow::OpenWindow();
  Hold(true);
}

void MissWindow::CloseWindowClearConditionsWindow() {
  SimpleWindow::CloseWindow();
  Hold(false);
}

void MissWindow::StartLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", true);
}

void MissWindow::EndLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", false);
}

// leaving_ is not listed: it belongs to one departure and starts false in each new window.
void MissWindow::Reflect(TypeBuilder<MissWindow>& b) {
  ReflectWindow(b);
  b.Field("pc", &MissWindow::pc)
      .Field("lhm", &MissWindow::lhm)
      .Field("lcm", &MissWindow::lcm)
      .Field("isAct", &MissWindow::isAct)
      .Field("livesText", &MissWindow::livesText)
      .Field("gemText", &MissWindow::gemText)
      .Field("isRankShowMissWindow", &MissWindow::isRankShowMissWindow)
      .Field("rankShowWindowContent", &MissWindow::rankShowWindowContent)
      .Field("rankTimeTitleText", &MissWindow::rankTimeTitleText)
      .Field("rankShowContentTime", &MissWindow::rankShowContentTime)
      .Field("rankScoreTitleText", &MissWindow::rankScoreTitleText)
      .Field("rankShowContentScore", &MissWindow::rankShowContentScore)
      .Field("contentTransformTime", &MissWindow::contentTransformTime)
      .Field("contentTransformScore", &MissWindow::contentTransformScore)
      .Field("rankingDataTemplate", &MissWindow::rankingDataTemplate)
      .Field("rankingContentListTime", &MissWindow::rankingContentListTime)
      .Field("rankingContentListScore", &MissWindow::rankingContentListScore)
      .Field("selfRankingViewTime", &MissWindow::selfRankingViewTime)
      .Field("selfRankingViewScore", &MissWindow::selfRankingViewScore)
      .Field("SHOW_RANKING_LIST_NUM", &MissWindow::SHOW_RANKING_LIST_NUM)
      .Field("rowHeight", &MissWindow::rowHeight)
      .Field("load_ani", &MissWindow::load_ani)
      .Operation("Retry", &MissWindow::Retry)
      .Operation("GiveUp", &MissWindow::GiveUp)
      .Operation("OpenLive", &MissWindow::OpenLive)
      .Operation("CloseLive", &MissWindow::CloseLive)
      .Operation("OpenWindowStageRankShowWindow", &MissWindow::OpenWindowStageRankShowWindow)
      .Operation("CloseWindowStageRankShowWindow", &MissWindow::CloseWindowStageRankShowWindow)
      .Operation("SetSizeRankContent", &MissWindow::SetSizeRankContent)
      .Operation("OpenWindowClearConditionsWindow", &MissWindow::OpenWindowClearConditionsWindow)
      .Operation("CloseWindowClearConditionsWindow", &MissWindow::CloseWindowClearConditionsWindow)
      .Operation("StartLoad", &MissWindow::StartLoad)
      .Operation("EndLoad", &MissWindow::EndLoad);
}

}  // namespace bh
