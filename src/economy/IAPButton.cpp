/*
 * Starts a store purchase on a press and routes the answer back to the shop window, with
 * purchasing_ blocking a second press in between.
 */
#include "economy/IAPButton.h"

#include "economy/IAPWindowManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Purchases.h"

namespace bh {

void IAPButton::Click() {
  IAPWindowManager* w = iwm.get();
  IPurchaseService* store = world().services().Get<IPurchaseService>();
  if (purchasing_ || !w) return;
  w->StartLoad();
  const StoreProduct* product = store ? store->ProductByPriceID(priceID) : nullptr;
  // A missing store and an unknown priceID both end here, before purchasing_ is set, so the button
  // can be pressed again.
  if (!product) {
    Log::Warning("IAPButton: no store product " + std::to_string(priceID));
    w->Failed();
    return;
  }
  // Set before the call because the store might answer within it; set afterwards, the flag would
  // stay true.
  purchasing_ = true;
  Ref<IAPButton> self(this);
  Ref<IAPWindowManager> window(w);
  store->Purchase(product->id, [self, window](const PurchaseResult& r) {
    if (IAPButton* b = self.get()) b->purchasing_ = false;
    IAPWindowManager* m = window.get();
    if (!m) {
      Log::Warning("IAPButton: a purchase answer came after the shop closed; receipt " + r.receiptId + " left pending");
      return;
    }
    if (r.completed) m->Complete(r);
    else m->Failed();
  });
}

void IAPButton::Reflect(TypeBuilder<IAPButton>& b) {
  b.Field("priceID", &IAPButton::priceID).Field("iwm", &IAPButton::iwm).Operation("Click", &IAPButton::Click);
}

}  // namespace bh
