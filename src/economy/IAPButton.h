#pragma once
// The purchase button of one product: its press starts the window's loading overlay and the
// store's purchase, whose answer goes to the window's Complete or Failed.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bh {

class IAPWindowManager;

class IAPButton : public Component {
 public:
  int priceID = 0;  ///< the catalogue's product number
  Ref<IAPWindowManager> iwm;

  /// Ignored while a purchase of this button is under way.
  void Click();
  [[nodiscard]] bool purchasing() const noexcept { return purchasing_; }

  static void Reflect(TypeBuilder<IAPButton>& b);

 private:
  bool purchasing_ = false;
};

}  // namespace bh
