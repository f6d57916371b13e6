#pragma once
// One shop entry: items sold for diamonds, or the free video offer.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Image;
class Text;

class ShopItemStatus : public Component {
 public:
  bool isVideo = false;
  std::vector<int> getItem{0, 0, 0};  ///< items per unit bought, by item type
  std::string itemNameKey;
  AssetRef itemSp;
  int Currency = 0;
  int price = 0;  ///< diamonds per unit
  std::vector<AssetRef> CurrencyIcon, CurrencyBack;
  Ref<Text> itemNameText;
  Ref<Image> IconImage, CurrencyIconImage, CurrencyBackImage;
  Ref<Text> priceText;

  void Start() override;
  void Click();

  static void Reflect(TypeBuilder<ShopItemStatus>& b);
};

/// Picture `i` of a list into an image; nothing when either is missing.
void ShowPicture(Image* image, const std::vector<AssetRef>& pictures, int i);

}  // namespace bh
