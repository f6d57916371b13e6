#pragma once
// One stage icon of a chapter panel: its picture (locked, next playable or cleared; the
// boss stage has its own three), the cleared label, the story marker, the clear stars.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Button;
class Image;
class MapIconManager;
class MapSelectWindowManager;

class MapIcon : public Component {
 public:
  enum Picture { LOCKED = 0, NEXT = 1, CLEARED = 2, BOSS_LOCKED = 3, BOSS_NEXT = 4, BOSS_CLEARED = 5, PICTURE_NUM = 6 };
  static constexpr int BOSS_STAGE = 10;

  int chapter = 0, stage = 0;
  Ref<MapIconManager> mim;           ///< on the object three levels up
  Ref<MapSelectWindowManager> mswm;  ///< taken from mim
  Ref<Image> image;
  Ref<GameObject> clearText;   ///< child 0
  Ref<GameObject> EventStage;  ///< child 1: the story marker
  Ref<Button> button;
  std::vector<AssetRef> mapSp;
  AssetRef gotStarImage;
  /// Put back before the stars are asked again, so an icon shared by two chapters never
  /// keeps the other chapter's stars.
  AssetRef noStarImage;
  Ref<Image> star1, star2, star3;

  void Awake() override;
  void SetIcon();
  void Click();

  static void Reflect(TypeBuilder<MapIcon>& b);

 private:
  void ShowStar(int which, bool got);
};

}  // namespace bh
