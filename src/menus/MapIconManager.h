#pragma once
// The stage tab's two-level map: a slider of ten chapter icons, and five chapter panels of
// ten stage icons (chapters c and c + 5 share panel c). What is open follows the record's
// stage progress; an administrator's debug switch opens everything.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class DebugStage;
class FadeOutManager;
class MapIcon;
class MapSelectWindowManager;
class Text;

class MapIconManager : public Component {
 public:
  static constexpr int CHAPTER_NUM = 10;
  static constexpr int STAGE_NUM = 10;
  static constexpr int PANEL_NUM = 5;
  static constexpr float WIT_POLL_SECONDS = 0.1f;
  static constexpr float AFTER_BLACK_OUT_SECONDS = 0.1f;
  static constexpr float ICON_REFRESH_DELAY = 0.1f;
  /// The easy-mode button's labels: these texts in English, the table's in Japanese.
  static constexpr const char* NORMAL_MODE_LABEL = "Normal Mode";
  static constexpr const char* EASY_MODE_LABEL = "Easy Mode";

  bool isDebug = false;
  int clearCapter = 0, clearStage = 0;
  Ref<DebugStage> ds;
  int thisChapter = 0;
  bool selectslider = true;
  Ref<Text> title;
  Ref<FadeOutManager> fade;
  Ref<GameObject> sllider;                     ///< child 0
  std::vector<Ref<GameObject>> slliderIcon;    ///< chapters 1 to 10
  Ref<GameObject> panel1, panel2, panel3, panel4, panel5;  ///< the children of child 1
  std::vector<Ref<MapIcon>> chapter16, chapter27, chapter38, chapter49, chapter510;
  Ref<GameObject> backButton, easyModeButton;  ///< children 2 and 3
  Ref<MapSelectWindowManager> mswm;

  void Start() override;
  /// Fills the title and the easy-mode button in once the text table has arrived.
  void Update() override;
  /// After a language switch: the title it wrote, when that is still the one shown, and the
  /// easy-mode button in the new language.
  void RelabelTitle();

  void SliderSet();
  /// Shows the panel of the status object's chapter at once (the return from a stage).
  void GoPanel();
  /// Back to the slider at once, without fade or title change.
  void Resets();
  void Back();
  void Capter1() { ChooseChapter(1); }
  void Capter2() { ChooseChapter(2); }
  void Capter3() { ChooseChapter(3); }
  void Capter4() { ChooseChapter(4); }
  void Capter5() { ChooseChapter(5); }
  void Capter6() { ChooseChapter(6); }
  void Capter7() { ChooseChapter(7); }
  void Capter8() { ChooseChapter(8); }
  void Capter9() { ChooseChapter(9); }
  void Capter10() { ChooseChapter(10); }
  void ChooseChapter(int chapter);
  void EasyMode();
  void IsEasyMode();
  /// Re-reads the progress (at once when the record is there, else every 0.1 s).
  void Wit();

  /// The panel of a chapter (1 and 6 share panel 1, …); nullptr outside 1 to 10.
  [[nodiscard]] GameObject* PanelOf(int chapter) const;
  [[nodiscard]] const std::vector<Ref<MapIcon>>* IconsOf(int chapter) const;

  static void Reflect(TypeBuilder<MapIconManager>& b);

 private:
  Sequence WitRoutine();
  Sequence PanelRoutine(int chapter);
  Sequence BackRoutine();
  Sequence CapterSet();
  Sequence EasyModeLabelWhenRecord();
  void LayOutSlider();
  void ShowSlider();
  void ShowPanel(int chapter);
  void LabelEasyMode(bool easy);
  void SetTitle(const char* key);
  [[nodiscard]] bool FadeIsOut() const;
  void TakeChildren();
  GameObject* Panel(int index) const;
  const char* titleKey_ = nullptr;
  std::string shownTitle_;  // what it wrote; the other manager may have written over it since
  int easyShown_ = -1;      // the mode the easy-mode button names (-1: not labelled yet)
  bool easyFromTable_ = false;  // named from the text table (else in English until it arrives)
};

}  // namespace bh
