#pragma once
// The item window: an item kind's name, description, count and state; Use fills the lives
// (recovery-life) or readies the item for the next stage (full-health, star).
#include <vector>

#include "economy/ItemUtility.h"
#include "online/SimpleWindow.h"

namespace bh {

class Button;
class Image;
class Text;

class ItemWindowManager : public SimpleWindow {
 public:
  static constexpr int LIVES_MAX = 10;
  /// The life count a recovery-life item saves; the lives counter shows and keeps 10.
  static constexpr int RECOVERED_LIFE = 11;

  Utility::ItemType itemType = Utility::ItemType::RECOVERY_LIFE;
  Ref<Text> ItemName, ItemDescription, ItemDetail, ItemCount;
  Ref<Image> IconImage;
  Ref<Text> ItemConfName;
  Ref<Image> IconConfImage;
  std::vector<AssetRef> icons;
  Ref<Button> buyButton;
  Ref<SimpleWindow> aniConf;  ///< the confirmation window

  void SetItemType(Utility::ItemType t) { itemType = t; }
  void OpenWindow() override;
  /// Refused while the window is closed, so a second tap uses nothing.
  void Use();
  void OpenConfWindow();
  void CloseConfWindow();

  static void Reflect(TypeBuilder<ItemWindowManager>& b);
};

}  // namespace bh
