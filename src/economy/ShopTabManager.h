#pragma once
// The shop page: four sub-pages of which one is shown, and the shop's windows, which each
// entry finds here (three levels above itself).
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class ShopWindowManager;
class ShopVideoWinManager;
class IAPWindowManager;

class ShopTabManager : public Component {
 public:
  Ref<GameObject> Special, Event, Chara, Item;
  Ref<ShopWindowManager> swm;
  Ref<ShopVideoWinManager> svwm;
  Ref<IAPWindowManager> iwm;

  void openSpecial() { Show(Special); }
  void openEvent() { Show(Event); }
  void openChara() { Show(Chara); }
  void openItem() { Show(Item); }

  /// The shop page of an entry: the object three levels above it, nullptr when that has none.
  [[nodiscard]] static ShopTabManager* Of(const GameObject& entry);

  static void Reflect(TypeBuilder<ShopTabManager>& b);

 private:
  void Show(const Ref<GameObject>& page);
};

}  // namespace bh
