#pragma once
// The menu scene's tab switcher: five pages (home, stage, ranking, items, shop) behind a
// black fade that locks the tab buttons while it runs, and the return to the played
// chapter's map after a stage.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bh {

class Button;
class FadeOutManager;
class Image;
class MapIconManager;
class Text;

class MenuManager : public Component {
 public:
  enum Tab { HOME = 0, STAGE = 1, RANK = 2, ITEM = 3, SHOP = 4, TAB_NUM = 5 };
  static constexpr float AFTER_BLACK_OUT_SECONDS = 0.1f;

  int nowTab = STAGE;
  Ref<GameObject> home, stage, rank, item, shop;  ///< the manager's children 0 to 4
  Ref<GameObject> titleBox;
  Ref<Text> title;
  Ref<FadeOutManager> fade;
  Ref<Button> homeButton, stageButton, rankButton, itemButton, shopButton;
  Ref<Image> homeButtonBack, stageButtonBack, rankButtonBack, itemButtonBack, shopButtonBack;
  Ref<Image> homeButtonFront, stageButtonFront, rankButtonFront, itemButtonFront, shopButtonFront;
  Ref<GameObject> RankSetting, RankView;
  /// 0: back of an unselected tab, 1: its front, 2: back of the selected tab, 3: its front.
  std::vector<Color> ButtonColor{Color(0.16f, 0.2f, 0.32f, 1), Color(0.7f, 0.74f, 0.84f, 1),
                                 Color(1.0f, 0.82f, 0.23f, 1), Color(0.1f, 0.08f, 0.13f, 1)};
  Ref<MapIconManager> mim;

  void Start() override;
  /// Fills the title in once the text table has arrived.
  void Update() override;
  /// After a language switch: the title it wrote, when that is still the one shown, in the new language.
  void RelabelTitle();

  void openHome();
  void openStage();
  void openRank();
  void openItem();
  void openShop();
  void ButtonRock();
  void ButtonAble();
  void windHide();
  /// The return from a stage: the stage tab with the played chapter's panel, no fade.
  void TransStory();

  static void Reflect(TypeBuilder<MenuManager>& b);

 private:
  Sequence TabRoutine(int tab);
  [[nodiscard]] bool FadeIsOut() const;
  [[nodiscard]] bool FadeCanTouch() const;
  void ShowTab(int tab);
  void ColourButtons(int selected);
  GameObject* Page(int tab) const;
  Button* TabButton(int tab) const;
  void SetTitle(const char* key);
  const char* titleKey_ = nullptr;
  std::string shownTitle_;  // what it wrote; the other manager may have written over it since
};

}  // namespace bh
