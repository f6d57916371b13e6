/*
 * Fills a diamond pack's shop entry and, on a tap, copies the same name, picture and price into
 * the purchase window before opening it. The window is left holding the pack's product number and
 * at most one active buy button, so it gets no reference back to the entry. Both paths build the
 * name through DisplayName, so the two texts agree.
 */
#include "economy/ShopIAPItemStatus.h"

#include "economy/IAPWindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

std::string ShopIAPItemStatus::DisplayName() const {
  return Localize(itemNameKey) + " x " + std::to_string(diamondNum);
}

void ShopIAPItemStatus::Start() {
  if (Image* i = IconImage.get()) i->sprite = itemSp;
  if (Text* t = itemNameText.get()) t->SetText(DisplayName());
  if (Text* t = priceText.get()) t->SetText(priceTx);
}

void ShopIAPItemStatus::Click() {
  IAPWindowManager* w = iwm.get();
  if (!w) return;
  if (Text* t = w->ItemName.get()) t->SetText(DisplayName());
  if (Image* i = w->IconImage.get()) i->sprite = itemSp;
  if (Text* t = w->priceText.get()) t->SetText(priceTx);
  w->IAPID = priceID;
  // Button index i stands for product i + 1: priceID 2 activates index 1 and hides the others. A
  // priceID of 0, or one past the list, hides them all.
  for (std::size_t i = 0; i < w->IAPButton.size(); ++i)
    if (GameObject* b = w->IAPButton[i].get()) b->SetActive(priceID == static_cast<int>(i) + 1);
  w->OpenWindow();
}

void ShopIAPItemStatus::Reflect(TypeBuilder<ShopIAPItemStatus>& b) {
  b.Field("itemNameKey", &ShopIAPItemStatus::itemNameKey)
      .Field("itemSp", &ShopIAPItemStatus::itemSp)
      .Field("priceID", &ShopIAPItemStatus::priceID)
      .Field("priceTx", &ShopIAPItemStatus::priceTx)
      .Field("diamondNum", &ShopIAPItemStatus::diamondNum)
      .Field("itemNameText", &ShopIAPItemStatus::itemNameText)
      .Field("IconImage", &ShopIAPItemStatus::IconImage)
      .Field("priceText", &ShopIAPItemStatus::priceText)
      .Field("iwm", &ShopIAPItemStatus::iwm)
      .Operation("Click", &ShopIAPItemStatus::Click);
}

}  // namespace bh
