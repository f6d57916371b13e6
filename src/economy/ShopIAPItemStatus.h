/*
 * Declares the shop entry of a diamond pack: the reflected values describe the pack, and the
 * references lead to the entry's own widgets and to the window that Click fills.
 */
#pragma once
// One diamond pack sold for money.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Image;
class Text;
class IAPWindowManager;

class ShopIAPItemStatus : public Component {
 public:
  std::string itemNameKey;
  AssetRef itemSp;
  int priceID = 0;  ///< the product: 1, 2 or 3
  // Shown as it stands, neither localized nor formatted.
  std::string priceTx;
  int diamondNum = 0;
  Ref<Text> itemNameText;
  Ref<Image> IconImage;
  Ref<Text> priceText;
  Ref<IAPWindowManager> iwm;

  void Start() override;
  void Click();
  [[nodiscard]] std::string DisplayName() const;

  static void Reflect(TypeBuilder<ShopIAPItemStatus>& b);
};

}  // namespace bh
