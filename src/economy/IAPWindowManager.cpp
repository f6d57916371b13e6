/*
 * Credits paid diamond packs and shows the result of a purchase. StartLoad raises the overlay;
 * Complete or Failed then takes the store's answer, fills the confirmation window and closes this
 * one. Complete relies on a strict order: check the store and the record, confirm the receipt, and
 * only then add and save the diamonds.
 */
#include "economy/IAPWindowManager.h"

#include "economy/ShopConfWinManager.h"
#include "online/DatabaseManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Analytics.h"
#include "platform/services/Purchases.h"
#include "platform/ui/Widgets.h"

namespace bh {

int IAPWindowManager::Charge(int id) noexcept {
  switch (id) {
    case 1: return SMALL_DIAMOND_CHARGE;
    case 2: return MEDIUM_DIAMOND_CHARGE;
    case 3: return BIG_DIAMOND_CHARGE;
    default: return 0;
  }
}

void IAPWindowManager::StartLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", true);
}

void IAPWindowManager::EndLoad() {
  if (Animator* a = load_ani.get()) a->SetBool("Loading", false);
}

void IAPWindowManager::Complete(const PurchaseResult& result) {
  IPurchaseService* store = world().services().Get<IPurchaseService>();
  DatabaseManager* m = DatabaseManager::Instance;
  if (!store || !m || !m->playerData) {
    // Left pending in the store: nothing is lost, and nothing is credited twice.
    Log::Error("IAPWindowManager: no store or player record to credit receipt " + result.receiptId);
    return;
  }
  // Confirming comes before crediting, and its true result is the single permission to add
  // diamonds. A repeated completion stops here with the record untouched.
  if (!store->ConfirmPurchase(result.receiptId)) {
    Log::Warning("IAPWindowManager: receipt " + result.receiptId + " is already credited or unknown; nothing added");
    return;
  }
  // The product bought decides the amount, not the pack on screen when the answer comes.
  for (const StoreProduct& p : store->Products())
    if (p.id == result.productId) IAPID = p.priceID;
  EndLoad();
  // The confirmation window is filled before it opens, with the name and icon this window is
  // showing; without a name widget the name is empty.
  if (ShopConfWinManager* c = scwm.get()) c->Fill(ItemName.get() ? ItemName.get()->text : "", IconImage.get());
  // For product 2 this gives 100, so a record holding 30 diamonds is saved with 130.
  const int diamonds = Charge(IAPID);
  m->playerData->gem += diamonds;
  m->playerData->SaveGem();
  if (IAnalytics* a = world().services().Get<IAnalytics>()) a->LogEarnVirtualCurrency("pay_diamond", diamonds);
  if (ShopConfWinManager* c = scwm.get()) c->OpenWindowComplete();
  CloseWindow();
}

// Also reached when the button finds no product. The player record is not touched.
void IAPWindowManager::Failed() {
  EndLoad();
  if (ShopConfWinManager* c = scwm.get()) {
    c->Fill(ItemName.get() ? ItemName.get()->text : "", IconImage.get());
    c->OpenWindowFailed();
  }
  CloseWindow();
}

void IAPWindowManager::Reflect(TypeBuilder<IAPWindowManager>& b) {
  // Adds the base window's entries to the same builder, so this type offers them beside its own.
  ReflectWindow(b);
  b.Field("ItemName", &IAPWindowManager::ItemName)
      .Field("priceText", &IAPWindowManager::priceText)
      .Field("IAPButton", &IAPWindowManager::IAPButton)
      .Field("IAPID", &IAPWindowManager::IAPID)
      .Field("IconImage", &IAPWindowManager::IconImage)
      .Field("CurrencyBackImage", &IAPWindowManager::CurrencyBackImage)
      .Field("scwm", &IAPWindowManager::scwm)
      .Field("load_ani", &IAPWindowManager::load_ani)
      .Operation("StartLoad", &IAPWindowManager::StartLoad)
      .Operation("EndLoad", &IAPWindowManager::EndLoad)
      .Operation("Failed", &IAPWindowManager::Failed);
}

}  // namespace bh
