#pragma once
// The menu's ranking browser: choose a stage in the settings panel, then see its time or
// score ranking, twenty rows in pages of ten, and the player's own row when among them.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class Animator;
class Dropdown;
class RankingClientData;
class RankingContentView;
class RectTransform;
class ScrollRect;
class Text;

class RankUIManager : public Component {
 public:
  static constexpr int RANKING_LIST_NUM = 100;
  static constexpr int SHOW_RANKING_LIST_NUM = 20;
  static constexpr int RANKING_LIST_PAGE_DATA_NUM = 10;
  static constexpr int BONUS_CHAPTER = 101;

  Ref<GameObject> RankSetting, RankView;
  Ref<Text> scoreButtonText, timeButtonText, easyModeNoteText;
  Ref<Text> rankTitleText, stageTitleText;
  Ref<Dropdown> chapterDropdownScore, stageDropdownScore, chapterDropdownTime, stageDropdownTime;
  /// Stage options (texts read as integers) for chapter 1, the other chapters and the bonus stages.
  std::vector<std::string> firstChapterStages, fullStages, bonusStages;
  TemplateRef rankingDataTemplate;
  Ref<RectTransform> content;  ///< parent of the rows
  Ref<ScrollRect> scrollRect;
  Ref<GameObject> nextButton;
  Ref<RankingContentView> selfRankingView;
  Ref<Animator> load_ani;  ///< "Loading"
  Ref<GameObject> loadingIndicator;
  float rowHeight = 100.0f;
  std::vector<Ref<RankingContentView>> rankingContentList;  ///< made when the page opens

  void Start() override;
  /// The engine's scroll view does not clip: rows outside it are not drawn or touched.
  void LateUpdate() override;

  void RankingScoreShow();
  void RankingTimeShow();
  void OnClickNextScore();
  void OnDropdownClickChapterScore(int index);
  void OnDropdownClickChapterTime(int index);
  /// Vertical position of the list: 1 at the top, 0 at the bottom.
  void OnScroll(float position);
  /// The list panel's back button: the stage choice again.
  void ShowSetting();
  /// A tap on a row: its run's replay, played by the game's replay viewer (desktop).
  void WatchRow(std::size_t row);

  [[nodiscard]] int page() const noexcept { return page_; }

  static void Reflect(TypeBuilder<RankUIManager>& b);

 private:
  Sequence FillLabels();
  void Show(bool score);
  void ResetList();
  void Loading(bool on);
  void OnRanking(bool score, int chapter, const std::string& stage);
  void ShowRows(const std::vector<RankingClientData>& list, bool score);
  static void SetStages(Dropdown* d, const std::vector<std::string>& stages);
  // The rows shown: whose entries, of which stage and ranking (for watching a row's run).
  std::vector<std::string> rowPlayers_;
  std::string rowChapter_, rowStage_;
  bool rowScore_ = false;
  int page_ = 1;
  int startPage_ = 1;
  float startHeight_ = 0.0f;
};

}  // namespace bh
