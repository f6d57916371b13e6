#pragma once
// The window of a diamond pack sold for money: the product's purchase button, the loading
// overlay while the store answers, and the crediting of a completed purchase, once per receipt.
#include <vector>

#include "online/SimpleWindow.h"

namespace bh {

class Animator;
class Image;
class Text;
class ShopConfWinManager;
struct PurchaseResult;

class IAPWindowManager : public SimpleWindow {
 public:
  static constexpr int SMALL_DIAMOND_CHARGE = 10;
  static constexpr int MEDIUM_DIAMOND_CHARGE = 100;
  static constexpr int BIG_DIAMOND_CHARGE = 1000;

  Ref<Text> ItemName, priceText;
  std::vector<Ref<GameObject>> IAPButton;  ///< button i buys product i + 1
  int IAPID = 0;
  Ref<Image> IconImage, CurrencyBackImage;
  Ref<ShopConfWinManager> scwm;
  Ref<Animator> load_ani;

  void StartLoad();
  void EndLoad();
  /// A completed purchase: credited when the store confirms its receipt is not yet credited;
  /// a replayed or duplicated completion is logged and changes nothing.
  void Complete(const PurchaseResult& result);
  void Failed();
  /// Diamonds of a product number; 0 for any other.
  [[nodiscard]] static int Charge(int id) noexcept;

  static void Reflect(TypeBuilder<IAPWindowManager>& b);
};

}  // namespace bh
