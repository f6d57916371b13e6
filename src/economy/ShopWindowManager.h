#pragma once
// The purchase window of an entry sold for diamonds: a quantity, the shortage note, Buy.
#include "online/SimpleWindow.h"

namespace bh {

class Button;
class Image;
class Text;
class ShopItemStatus;
class ShopConfWinManager;

class ShopWindowManager : public SimpleWindow {
 public:
  Ref<Text> ItemName, ItemQuantity, ShortageGem;
  Ref<Button> buyButton, upButton, downButton;
  Ref<ShopItemStatus> sis;
  Ref<Image> IconImage, CurrencyIconImage, CurrencyBackImage;
  Ref<Text> priceText;
  int selectQuantity = 1;
  Ref<ShopConfWinManager> scwm;

  void OpenWindow() override;
  void Up();
  void Down();
  void ButtonSet();
  /// Refused (logged) while closed or when the diamonds do not cover the quantity.
  void Buy();

  static void Reflect(TypeBuilder<ShopWindowManager>& b);

 private:
  [[nodiscard]] long long Cost() const;
};

}  // namespace bh
