#pragma once
// One window class for the stage windows that hold the stage still. Which window an instance
// is follows from who holds it: the miss window (the run state's `mw`), the pause window
// (`AllWindowwManager.pw`, with the same retry and give-up), the rank-show window
// (`isRankShowMissWindow`, the run state's `rankShowWindow`) and the clear-conditions window.
#include <string>
#include <vector>

#include "online/SimpleWindow.h"
#include "platform/core/Reflection.h"

namespace bh {

class Animator;
class PlayerCondition;
class RankingClientData;
class RankingContentView;
class RectTransform;
class Text;

class MissWindow : public SimpleWindow {
 public:
  Ref<PlayerCondition> pc;
  Ref<GameObject> lhm;  ///< the lives window (its `LiveHealManager`)
  Ref<GameObject> lcm;  ///< the lives counter shown here (its `LivesCountManager`); runs only while open
  bool isAct = false;   ///< the lives window stands in front because a retry found no life
  Ref<Text> livesText, gemText;

  bool isRankShowMissWindow = false;
  Ref<RectTransform> rankShowWindowContent;  ///< the panel whose height follows the lists shown
  Ref<Text> rankTimeTitleText;
  Ref<GameObject> rankShowContentTime;
  Ref<Text> rankScoreTitleText;
  Ref<GameObject> rankShowContentScore;
  Ref<GameObject> contentTransformTime, contentTransformScore;  ///< parents of the rows
  TemplateRef rankingDataTemplate;                              ///< one row, with a RankingContentView
  std::vector<Ref<RankingContentView>> rankingContentListTime, rankingContentListScore;
  Ref<RankingContentView> selfRankingViewTime, selfRankingViewScore;
  int SHOW_RANKING_LIST_NUM = 3;
  float rowHeight = 110.0f;  ///< canvas units between two rows made from the template
  Ref<Animator> load_ani;    ///< the loading overlay ("Loading")

  static constexpr float RANK_PANEL_HEIGHT = 1500.0f;
  static constexpr float RANK_PANEL_HEIGHT_EASY = 1250.0f;
  static constexpr float RANK_PANEL_HEIGHT_BONUS = 900.0f;

  void Awake() override;
  void Start() override;

  /// Opens and holds the stage, unless the stage is cleared; always refreshes lives and diamonds.
  void OpenWindow() override;
  void CloseWindow() override;
  /// Spends a life and plays the stage again; with no life left the lives window comes in front.
  void Retry();
  /// Back to the menu; costs no life.
  void GiveUp();
  void OpenLive();
  void CloseLive();
  void OpenWindowStageRankShowWindow();
  /// Closes the rank lists and opens the result window.
  void CloseWindowStageRankShowWindow();
  void SetSizeRankContent(bool isEasyMode);
  void OpenWindowClearConditionsWindow();
  void CloseWindowClearConditionsWindow();
  void StartLoad();
  void EndLoad();

  static void Reflect(TypeBuilder<MissWindow>& b);

 private:
  void Hold(bool hold);
  void RunCounter(bool run);
  void WriteRecordTexts();
  void MakeRows(std::vector<Ref<RankingContentView>>& rows, GameObject* parent);
  void OnTimeRanking(int chapter, int stage);
  void OnScoreRanking(int chapter, int stage);
  void ShowRanking(const std::vector<RankingClientData>& list, std::vector<Ref<RankingContentView>>& rows,
                   RankingContentView* self, bool score);
  bool leaving_ = false;  ///< a retry or give-up is loading the next scene
};

}  // namespace bh
