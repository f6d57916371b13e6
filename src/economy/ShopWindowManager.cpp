/*
 * Lets the player choose a quantity of one shop entry and pay for it in diamonds. The entry sets
 * sis and then calls OpenWindow, which goes back to one unit; Up and Down change the quantity, and
 * ButtonSet brings the label, the shortage note and the buttons in line with it. Buy repeats the
 * checks itself, grants the items, takes the diamonds and passes on to the confirmation window.
 */
#include "economy/ShopWindowManager.h"

#include "economy/ItemUtility.h"
#include "economy/ShopConfWinManager.h"
#include "economy/ShopItemStatus.h"
#include "online/DatabaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

void ShopWindowManager::OpenWindow() {
  // Reset before ButtonSet, so a quantity left from an earlier visit does not count towards the
  // cost.
  selectQuantity = 1;
  if (Text* t = ItemQuantity.get()) t->SetText("1");
  ButtonSet();
  SimpleWindow::OpenWindow();
}

void ShopWindowManager::Up() {
  ++selectQuantity;
  ButtonSet();
}

void ShopWindowManager::Down() {
  // The quantity never drops below 1 here; ButtonSet also disables the down button at 1.
  if (selectQuantity > 1) --selectQuantity;
  ButtonSet();
}

long long ShopWindowManager::Cost() const {
  const ShopItemStatus* s = sis.get();
  // Widened before multiplying, so a large quantity times the price does not overflow an int.
  // Three units at 50 cost 150; without an entry the cost is 0.
  return s ? static_cast<long long>(selectQuantity) * s->price : 0;
}

void ShopWindowManager::ButtonSet() {
  if (Text* t = ItemQuantity.get()) t->SetText(std::to_string(selectQuantity));
  if (Button* d = downButton.get()) d->interactable = selectQuantity > 1;
  const PlayerData* p = ItemUtility::PlayerRecord();
  // A missing player record counts as a shortage, which keeps Buy disabled.
  const bool shortage = !p || p->gem < Cost();
  if (Text* s = ShortageGem.get()) {
    s->gameObject().SetActive(shortage);
    if (shortage) s->SetText(Localize("NOT_ENOUGHT_GEM"));
  }
  if (Button* b = buyButton.get()) b->interactable = !shortage;
}

void ShopWindowManager::Buy() {
  PlayerData* p = ItemUtility::PlayerRecord();
  ShopItemStatus* s = sis.get();
  // A second tap lands after the window closed; the button is the only guard the layout has.
  if (!isOpen() || !p || !s || selectQuantity < 1 || p->gem < Cost()) {
    Log::Warning("ShopWindowManager: purchase refused (window closed, no record or not enough diamonds)");
    return;
  }
  if (ShopConfWinManager* c = scwm.get()) c->Fill(ItemName.get() ? ItemName.get()->text : "", IconImage.get());
  for (int type = 0; type < static_cast<int>(Utility::ItemType::ITEM_TYPE_NUM); ++type) {
    // An entry may list fewer item types than exist; the types past its list are granted 0. With 2
    // per unit and a quantity of 3, the count grows by 6.
    const int per = type < static_cast<int>(s->getItem.size()) ? s->getItem[static_cast<std::size_t>(type)] : 0;
    int* count = ItemUtility::HaveItemCount(type);
    if (!count) continue;
    *count += per * selectQuantity;
    // Each count has its own save call, and every type without a case of its own goes through the
    // star item's.
    switch (static_cast<Utility::ItemType>(type)) {
      case Utility::ItemType::RECOVERY_LIFE: p->SaveRecoveryLifeItemNum(); break;
      case Utility::ItemType::FULL_HEALTH: p->SaveFullHealthItemNum(); break;
      default: p->SaveStarItemNum(); break;
    }
  }
  // The check at the top showed that the diamonds cover this cost, and neither the quantity nor
  // the entry has changed since, so the balance does not go below zero.
  p->gem -= static_cast<int>(Cost());
  p->SaveGem();
  if (ShopConfWinManager* c = scwm.get()) c->OpenWindowComplete();
  CloseWindow();
}

void ShopWindowManager::Reflect(TypeBuilder<ShopWindowManager>& b) {
  ReflectWindow(b);
  b.Field("ItemName", &ShopWindowManager::ItemName)
      .Field("ItemQuantity", &ShopWindowManager::ItemQuantity)
      .Field("ShortageGem", &ShopWindowManager::ShortageGem)
      .Field("buyButton", &ShopWindowManager::buyButton)
      .Field("upButton", &ShopWindowManager::upButton)
      .Field("downButton", &ShopWindowManager::downButton)
      .Field("sis", &ShopWindowManager::sis)
      .Field("IconImage", &ShopWindowManager::IconImage)
      .Field("CurrencyIconImage", &ShopWindowManager::CurrencyIconImage)
      .Field("CurrencyBackImage", &ShopWindowManager::CurrencyBackImage)
      .Field("priceText", &ShopWindowManager::priceText)
      .Field("selectQuantity", &ShopWindowManager::selectQuantity)
      .Field("scwm", &ShopWindowManager::scwm)
      .Operation("Up", &ShopWindowManager::Up)
      .Operation("Down", &ShopWindowManager::Down)
      .Operation("ButtonSet", &ShopWindowManager::ButtonSet)
      .Operation("Buy", &ShopWindowManager::Buy);
}

}  // namespace bh
