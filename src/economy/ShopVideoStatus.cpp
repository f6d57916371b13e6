/*
 * Paints a video offer entry and, on a tap, carries its look over to the video window. Start
 * resolves the window component from shopWindow and keeps it, so Click does nothing until Start
 * has found one. The price text itself is not written here, only its color.
 */
#include "economy/ShopVideoStatus.h"

#include "economy/ShopItemStatus.h"
#include "economy/ShopVideoWinManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

namespace bh {

void ShopVideoStatus::Start() {
  if (Image* i = IconImage.get()) i->sprite = itemSp;
  if (GameObject* g = shopWindow.get()) window_.Reset(g->GetComponent<ShopVideoWinManager>());
  // Currency 0 gets black text and any other value white; the same number picks the background
  // picture below.
  if (Text* t = priceText.get()) t->color = Currency == 0 ? Color::Black() : Color::White();
  ShowPicture(CurrencyBackImage.get(), CurrencyBack, Currency);
}

void ShopVideoStatus::Click() {
  ShopVideoWinManager* w = window_.get();
  if (!w) return;
  if (Image* i = w->IconImage.get()) i->sprite = itemSp;
  // Takes the color the entry's label has now instead of deriving it from Currency again; without
  // a label here the window keeps its own color.
  if (Text* t = w->priceText.get(); t && priceText.get()) t->color = priceText.get()->color;
  ShowPicture(w->CurrencyBackImage.get(), CurrencyBack, Currency);
  w->OpenWindow();
}

void ShopVideoStatus::Reflect(TypeBuilder<ShopVideoStatus>& b) {
  b.Field("itemSp", &ShopVideoStatus::itemSp)
      .Field("Currency", &ShopVideoStatus::Currency)
      .Field("CurrencyBack", &ShopVideoStatus::CurrencyBack)
      .Field("IconImage", &ShopVideoStatus::IconImage)
      .Field("CurrencyBackImage", &ShopVideoStatus::CurrencyBackImage)
      .Field("priceText", &ShopVideoStatus::priceText)
      .Field("shopWindow", &ShopVideoStatus::shopWindow)
      .Operation("Click", &ShopVideoStatus::Click);
}

}  // namespace bh
