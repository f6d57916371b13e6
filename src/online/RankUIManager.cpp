/*
 * Runs the ranking browser, which switches between a settings page with chapter and stage
 * dropdowns and a page with the ranking rows. Start builds a fixed set of hidden rows once;
 * choosing score or time asks the database manager for the data, and its callback fills the rows.
 * The chapter, stage, kind and player ids of the list on show are kept, so that a tap on a row can
 * fetch the matching replay. Later code relies on a row being active exactly when it holds an
 * entry.
 */
#include "online/RankUIManager.h"

#include <charconv>

#include "online/DatabaseManager.h"
#include "online/RankingContentView.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/ReplayViewer.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Widgets.h"

namespace bh {

namespace {

constexpr const char* YELLOW = "<color=#ffff00>";
// Compared with the chosen option of the time chapter dropdown, so it must match that option's
// text exactly.
constexpr const char* BONUS_OPTION = "Bo";

// Gives an empty text for a missing dropdown or a value outside its options; AsInt turns that into
// 0.
std::string OptionText(const Dropdown* d) {
  if (!d || d->value < 0 || d->value >= static_cast<int>(d->options.size())) return {};
  return d->options[static_cast<std::size_t>(d->value)].text;
}

// Accepts only a text that is a number as a whole: "12" gives 12, while "12a" and an empty text
// give 0.
int AsInt(const std::string& s) {
  int v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() ? v : 0;
}

}  // namespace

void RankUIManager::SetStages(Dropdown* d, const std::vector<std::string>& stages) {
  if (!d) return;
  d->ClearOptions();
  d->AddOptions(stages);
  // Goes back to the first stage, as the old index may not exist in the new list, and does so
  // without calling the listeners.
  d->SetValueWithoutNotify(0);
}

void RankUIManager::Start() {
  if (GameObject* g = RankSetting.get()) g->SetActive(true);
  if (GameObject* g = RankView.get()) g->SetActive(false);
  StartSequence(FillLabels());
  // The rows are made only while the list is empty, so they are not added a second time.
  if (RectTransform* c = content.get(); c && !rankingDataTemplate.empty() && rankingContentList.empty()) {
    for (int i = 0; i < RANKING_LIST_NUM; ++i) {
      GameObject* row = world().Instantiate(rankingDataTemplate, {0, 0, 0}, {0, 0, 0}, &c->gameObject());
      if (!row) break;
      // Row i is placed i row heights below the template's own position, so row 0 stays where the
      // template puts it.
      if (auto* rt = row->GetComponent<RectTransform>()) rt->anchoredPosition.y -= static_cast<float>(i) * rowHeight;
      row->SetActive(false);
      // A tap on a row watches the run behind its figure: the row's texts take no touches,
      // so the whole row is an invisible hit area.
      if (!row->GetComponent<Graphic>()) row->AddComponent<Image>().color = {1, 1, 1, 0};
      Ref<RankUIManager> self(this);
      // The index is captured by value. It is the row's place in rankingContentList and also in
      // rowPlayers_, which WatchRow relies on.
      row->AddComponent<Button>().AddOnClick([self, i] {
        if (RankUIManager* m = self.get()) m->WatchRow(static_cast<std::size_t>(i));
      });
      // Added even when the row has no such component, so that list positions keep matching the
      // row numbers; users of the list check for null.
      rankingContentList.emplace_back(row->GetComponent<RankingContentView>());
    }
  }
  const float pageHeight = rowHeight * RANKING_LIST_PAGE_DATA_NUM;
  if (RectTransform* c = content.get()) {
    // Content laid out higher than one page starts with room for two pages, otherwise for one. The
    // height is kept for ResetList, because OnClickNextScore enlarges it.
    const bool tall = c->size().y > pageHeight;
    startPage_ = tall ? 2 : 1;
    startHeight_ = pageHeight * static_cast<float>(startPage_);
    c->sizeDelta.y = startHeight_;
  }
  page_ = startPage_;
  SetStages(stageDropdownScore.get(), firstChapterStages);
  SetStages(stageDropdownTime.get(), firstChapterStages);
  // The callbacks hold the manager by a handle and do nothing once it is gone.
  Ref<RankUIManager> self(this);
  if (Dropdown* d = chapterDropdownScore.get())
    d->AddOnValueChanged([self](int i) { if (RankUIManager* m = self.get()) m->OnDropdownClickChapterScore(i); });
  if (Dropdown* d = chapterDropdownTime.get())
    d->AddOnValueChanged([self](int i) { if (RankUIManager* m = self.get()) m->OnDropdownClickChapterTime(i); });
  if (ScrollRect* s = scrollRect.get())
    s->AddOnValueChanged([self](Vec2 p) { if (RankUIManager* m = self.get()) m->OnScroll(p.y); });
  if (GameObject* n = nextButton.get()) n->SetActive(false);
}

// Runs as a sequence so that Start need not wait. An empty title means the texts are not there
// yet; once it has a text, the other labels are filled as well.
Sequence RankUIManager::FillLabels() {
  // The page may open before the text table has arrived.
  while (Localize("RANKING_TITLE_RANKING").empty()) co_await WaitFrame{};
  const std::string ranking = Localize("RANKING_TITLE_RANKING");
  if (Text* t = scoreButtonText.get()) t->text = YELLOW + Localize("RANKING_TITLE_SCORE") + "</color> " + ranking;
  if (Text* t = timeButtonText.get()) t->text = YELLOW + Localize("RANKING_TITLE_TIME") + "</color> " + ranking;
  if (Text* t = easyModeNoteText.get()) t->text = Localize("EASY_MODE_NOTE_TEXT");
}

// Shows only rows that lie wholly inside the viewport. It switches their graphics and leaves the
// objects active, because OnScroll and OnClickNextScore read the active state as a sign that the
// row has an entry.
void RankUIManager::LateUpdate() {
  ScrollRect* s = scrollRect.get();
  // Without a viewport of its own, the scroll rect's own rectangle is used.
  RectTransform* view = s ? (s->viewport ? s->viewport.get() : s->GetComponent<RectTransform>()) : nullptr;
  if (!view) return;
  const Rect v = view->CanvasRect();
  constexpr float SLACK = 1.0f;
  for (auto& ref : rankingContentList) {
    RankingContentView* row = ref.get();
    if (!row || !row->gameObject().activeSelf()) continue;
    const RectTransform* rt = row->GetComponent<RectTransform>();
    if (!rt) continue;
    const Rect r = rt->CanvasRect();
    // The slack keeps a row that is off by a fraction from vanishing. With a viewport from 0 to
    // 300, a row from -0.5 to 39.5 is shown, and one from 290 to 330 is hidden.
    const bool inside = r.y >= v.y - SLACK && r.y + r.height <= v.y + v.height + SLACK;
    for (Graphic* g : row->gameObject().GetComponentsInChildren<Graphic>(true))
      if (g->enabled() != inside) g->SetEnabled(inside);
  }
}

void RankUIManager::OnDropdownClickChapterScore(int index) {
  // The first chapter has its own stage list; every other score chapter uses the full one.
  SetStages(stageDropdownScore.get(), index == 0 ? firstChapterStages : fullStages);
}

void RankUIManager::OnDropdownClickChapterTime(int index) {
  // Index 0 gives the first chapter's stages, 1 to 9 the full list, and 10 or more the bonus
  // stages.
  SetStages(stageDropdownTime.get(), index == 0 ? firstChapterStages : index < 10 ? fullStages : bonusStages);
}

void RankUIManager::Loading(bool on) {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", on);
  if (GameObject* g = loadingIndicator.get()) g->SetActive(on);
}

// Brings back the state before any paging: scrolled to the top, which is 1 on this scale, with the
// starting page count and height.
void RankUIManager::ResetList() {
  if (ScrollRect* s = scrollRect.get()) s->SetVerticalNormalizedPosition(1.0f);
  if (GameObject* n = nextButton.get()) n->SetActive(false);
  page_ = startPage_;
  if (RectTransform* c = content.get()) c->sizeDelta.y = startHeight_;
}

void RankUIManager::RankingScoreShow() { Show(true); }

void RankUIManager::RankingTimeShow() { Show(false); }

void RankUIManager::Show(bool score) {
  Loading(true);
  ResetList();
  if (GameObject* g = RankSetting.get()) g->SetActive(false);
  if (GameObject* g = RankView.get()) g->SetActive(true);
  const std::string kind = Localize(score ? "RANKING_TITLE_SCORE" : "RANKING_TITLE_TIME");
  if (Text* t = rankTitleText.get()) t->text = YELLOW + kind + "</color> " + Localize("RANKING_TITLE_RANKING");
  // The chapter and stage come from the option texts, not from the dropdown indices.
  std::string chapterText = OptionText((score ? chapterDropdownScore : chapterDropdownTime).get());
  const std::string stageText = OptionText((score ? stageDropdownScore : stageDropdownTime).get());
  int chapter = AsInt(chapterText);
  // Only the time ranking has the bonus option. Its text is no number, so AsInt gave 0, and both
  // the number and the displayed text are replaced here.
  if (!score && chapterText == BONUS_OPTION) {
    chapterText = Localize("RANKING_TITLE_BONUS");
    chapter = BONUS_CHAPTER;
  }
  if (Text* t = stageTitleText.get())
    t->text = Localize("RANKING_TITLE_STAGE") + " " + YELLOW + chapterText + "</color> - " + YELLOW + stageText + "</color>";
  DatabaseManager* db = DatabaseManager::Instance;
  if (!db) {
    Log::Warning("ranking browser: no player database");
    return;
  }
  // Going through the number brings the text to one form, so "05" would be asked for as "5".
  const std::string stage = std::to_string(AsInt(stageText));
  Ref<RankUIManager> self(this);
  db->SetupRankingData(std::to_string(chapter), stage,
                       score ? RankingData::RankingDataType::SCORE : RankingData::RankingDataType::TIME,
                       [self, score, chapter, stage] {
                         if (RankUIManager* m = self.get()) m->OnRanking(score, chapter, stage);
                       });
}

void RankUIManager::OnRanking(bool score, int chapter, const std::string& stage) {
  Loading(false);
  DatabaseManager* db = DatabaseManager::Instance;
  auto& list = score ? db->rankingScoreDataList : db->rankingTimeDataList;
  if (!list) {
    Log::Error("Failed to get RankingData. chapter:" + std::to_string(chapter) + ", stage:" + stage +
               (score ? ", dataType:SCORE" : ", dataType:TIME"));
    return;
  }
  // Score entries are put in order before the rows are numbered by list position; time entries are
  // used in the order they have.
  if (score) list->GetSortedScoreRanking();
  // Remembered for WatchRow, so a tap asks for the replay of the ranking on show and not of what
  // the dropdowns now say.
  rowChapter_ = std::to_string(chapter);
  rowStage_ = stage;
  ShowRows(list->list, score);
}

void RankUIManager::ShowRows(const std::vector<RankingClientData>& list, bool score) {
  auto dataOf = [score](const RankingClientData& r) { return score ? std::to_string(r.score) : r.clearTime; };
  rowScore_ = score;
  rowPlayers_.clear();
  // Filled in list order, so row i and rowPlayers_[i] mean the same entry.
  for (const RankingClientData& r : list) rowPlayers_.push_back(r.playerID);
  for (std::size_t i = 0; i < rankingContentList.size(); ++i) {
    RankingContentView* row = rankingContentList[i].get();
    if (!row) continue;
    // A row needs an entry and must lie below the display limit. With three entries, the rows from
    // index 3 on are hidden, and the row at index 0 gets rank 1.
    const bool shown = i < list.size() && static_cast<int>(i) < SHOW_RANKING_LIST_NUM;
    row->gameObject().SetActive(shown);
    if (shown) row->Init(static_cast<int>(i) + 1, list[i].userName, dataOf(list[i]));
  }
  RankingContentView* self = selfRankingView.get();
  if (!self) return;
  const std::string& me = DatabaseManager::Instance->playerID;
  // Looks for the player only among the entries within the display limit. A player ranked lower,
  // or not ranked, has the separate row hidden.
  for (std::size_t k = 0; k < list.size() && static_cast<int>(k) < SHOW_RANKING_LIST_NUM; ++k) {
    if (list[k].playerID != me) continue;
    self->gameObject().SetActive(true);
    self->UpdateText(static_cast<int>(k) + 1, list[k].userName, dataOf(list[k]));
    return;
  }
  self->gameObject().SetActive(false);
}

void RankUIManager::WatchRow(std::size_t row) {
  DatabaseManager* db = DatabaseManager::Instance;
  // A row without an entry has no player id, so a tap on it does nothing.
  if (!db || row >= rowPlayers_.size()) return;
  // Checked before the request, so no replay is fetched that could not be played.
  if (!world().services().Get<IReplayViewer>()) {
    Log::Warning("ranking browser: this run has no replay viewer (the desktop game plays ranking replays)");
    return;
  }
  Ref<RankUIManager> self(this);
  // Copied, because ShowRows may refill rowPlayers_ before the replay arrives.
  const std::string player = rowPlayers_[row];
  db->GetRankingReplay(rowChapter_, rowStage_, player, rowScore_, [self, player](const std::string& packed) {
    RankUIManager* m = self.get();
    if (!m) return;
    // Looked up again when the answer comes, not carried over from the tap.
    IReplayViewer* viewer = m->world().services().Get<IReplayViewer>();
    if (packed.empty()) Log::Warning("ranking browser: the entry of " + player + " has no replay to watch");
    else if (viewer && !viewer->WatchPacked(packed)) Log::Warning("ranking browser: the replay of " + player + " cannot be watched");
  });
}

void RankUIManager::OnScroll(float position) {
  GameObject* next = nextButton.get();
  if (!next) return;
  // Index of the first row on the next page. If that row is active, there is more to show.
  const std::size_t at = static_cast<std::size_t>(page_ * RANKING_LIST_PAGE_DATA_NUM);
  const bool more = at < rankingContentList.size() && rankingContentList[at] &&
                    rankingContentList[at]->gameObject().activeSelf();
  // Position 0 is the bottom of the list. The button appears only while one page is open, so a
  // list that starts with two pages never offers it.
  next->SetActive(position <= 0.0f && page_ <= 1 && more);
}

void RankUIManager::OnClickNextScore() {
  const int from = page_ * RANKING_LIST_PAGE_DATA_NUM;
  int visible = 0;
  // Counts the rows of the next page that hold entries, so the content grows only as far as
  // needed: four such rows add four row heights.
  for (int i = from; i < from + RANKING_LIST_PAGE_DATA_NUM && i < static_cast<int>(rankingContentList.size()); ++i)
    if (RankingContentView* v = rankingContentList[static_cast<std::size_t>(i)].get(); v && v->gameObject().activeSelf())
      ++visible;
  if (RectTransform* c = content.get()) c->sizeDelta.y += rowHeight * static_cast<float>(visible);
  // From page 2 on, OnScroll keeps the button hidden until ResetList sets the count back.
  ++page_;
  if (GameObject* n = nextButton.get()) n->SetActive(false);
}

// Leaves the rows as they are; the next Show resets scroll position and height.
void RankUIManager::ShowSetting() {
  if (GameObject* g = RankView.get()) g->SetActive(false);
  if (GameObject* g = RankSetting.get()) g->SetActive(true);
}

void RankUIManager::Reflect(TypeBuilder<RankUIManager>& b) {
  // The strings are the names under which reflection knows these members, so they are separate
  // from the C++ names and do not follow a rename.
  b.Field("RankSetting", &RankUIManager::RankSetting)
      .Field("RankView", &RankUIManager::RankView)
      .Field("scoreButtonText", &RankUIManager::scoreButtonText)
      .Field("timeButtonText", &RankUIManager::timeButtonText)
      .Field("easyModeNoteText", &RankUIManager::easyModeNoteText)
      .Field("rankTitleText", &RankUIManager::rankTitleText)
      .Field("stageTitleText", &RankUIManager::stageTitleText)
      .Field("chapterDropdownScore", &RankUIManager::chapterDropdownScore)
      .Field("stageDropdownScore", &RankUIManager::stageDropdownScore)
      .Field("chapterDropdownTime", &RankUIManager::chapterDropdownTime)
      .Field("stageDropdownTime", &RankUIManager::stageDropdownTime)
      .Field("firstChapterStages", &RankUIManager::firstChapterStages)
      .Field("fullStages", &RankUIManager::fullStages)
      .Field("bonusStages", &RankUIManager::bonusStages)
      .Field("rankingDataTemplate", &RankUIManager::rankingDataTemplate)
      .Field("content", &RankUIManager::content)
      .Field("scrollRect", &RankUIManager::scrollRect)
      .Field("nextButton", &RankUIManager::nextButton)
      .Field("selfRankingView", &RankUIManager::selfRankingView)
      .Field("load_ani", &RankUIManager::load_ani)
      .Field("loadingIndicator", &RankUIManager::loadingIndicator)
      .Field("rowHeight", &RankUIManager::rowHeight)
      .Operation("RankingScoreShow", &RankUIManager::RankingScoreShow)
      .Operation("RankingTimeShow", &RankUIManager::RankingTimeShow)
      .Operation("OnClickNextScore", &RankUIManager::OnClickNextScore)
      .Operation("OnDropdownClickChapterScore", &RankUIManager::OnDropdownClickChapterScore)
      .Operation("OnDropdownClickChapterTime", &RankUIManager::OnDropdownClickChapterTime)
      .Operation("OnScroll", &RankUIManager::OnScroll)
      .Operation("ShowSetting", &RankUIManager::ShowSetting);
}

}  // namespace bh
