#pragma once
// A video offer entry of another shop layout: opens the free-diamond video window.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class Image;
class Text;
class ShopVideoWinManager;

class ShopVideoStatus : public Component {
 public:
  AssetRef itemSp;
  int Currency = 0;
  std::vector<AssetRef> CurrencyBack;
  Ref<Image> IconImage, CurrencyBackImage;
  Ref<Text> priceText;
  Ref<GameObject> shopWindow;  ///< carries the ShopVideoWinManager

  void Start() override;
  void Click();

  static void Reflect(TypeBuilder<ShopVideoStatus>& b);

 private:
  Ref<ShopVideoWinManager> window_;
};

}  // namespace bh
