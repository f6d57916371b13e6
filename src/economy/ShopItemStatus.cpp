/*
 * Draws a shop entry and hands its data to the right window when it is tapped. Start paints the
 * entry's own widgets; Click climbs to the shop page, then fills either the video window or the
 * diamond purchase window found there. For a diamond purchase the window also keeps a reference to
 * the entry, from which it later reads the price and the items granted.
 */
#include "economy/ShopItemStatus.h"

#include "economy/ShopTabManager.h"
#include "economy/ShopVideoWinManager.h"
#include "economy/ShopWindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

void ShowPicture(Image* image, const std::vector<AssetRef>& pictures, int i) {
  // An index outside the list, such as 2 in a list of two, leaves the image with the sprite it
  // had.
  if (image && i >= 0 && i < static_cast<int>(pictures.size())) image->sprite = pictures[static_cast<std::size_t>(i)];
}

void ShopItemStatus::Start() {
  if (Image* i = IconImage.get()) i->sprite = itemSp;
  if (Text* t = itemNameText.get()) t->SetText(Localize(itemNameKey));
  // A video offer takes background 0 whatever Currency says, and its currency icon is not touched.
  if (isVideo) {
    ShowPicture(CurrencyBackImage.get(), CurrencyBack, 0);
    if (Text* t = priceText.get()) t->SetText(Localize("PRICE_FREE"));
    return;
  }
  ShowPicture(CurrencyIconImage.get(), CurrencyIcon, Currency);
  ShowPicture(CurrencyBackImage.get(), CurrencyBack, Currency);
  if (Text* t = priceText.get()) t->SetText(std::to_string(price));
}

void ShopItemStatus::Click() {
  ShopTabManager* tab = ShopTabManager::Of(gameObject());
  if (!tab) {
    Log::Warning("ShopItemStatus: no shop page three levels above " + gameObject().name());
    return;
  }
  // The label's current text comes first, so the window repeats what the entry shows; the key is
  // localized again only when there is no label.
  const std::string name = itemNameText.get() ? itemNameText.get()->text : Localize(itemNameKey);
  if (isVideo) {
    ShopVideoWinManager* v = tab->svwm.get();
    if (!v) return;
    if (Text* t = v->ItemName.get()) t->SetText(name);
    if (Image* i = v->IconImage.get()) i->sprite = itemSp;
    ShowPicture(v->CurrencyBackImage.get(), CurrencyBack, 0);
    v->OpenWindow();
    return;
  }
  ShopWindowManager* w = tab->swm.get();
  if (!w) return;
  if (Text* t = w->ItemName.get()) t->SetText(name);
  if (Image* i = w->IconImage.get()) i->sprite = itemSp;
  ShowPicture(w->CurrencyIconImage.get(), CurrencyIcon, Currency);
  ShowPicture(w->CurrencyBackImage.get(), CurrencyBack, Currency);
  if (Text* t = w->priceText.get()) t->SetText(std::to_string(price));
  // Must come before OpenWindow, which works out the cost and the shortage note through this
  // reference. Set later, the window would judge the entry tapped before.
  w->sis.Reset(this);
  w->OpenWindow();
}

void ShopItemStatus::Reflect(TypeBuilder<ShopItemStatus>& b) {
  b.Field("isVideo", &ShopItemStatus::isVideo)
      .Field("getItem", &ShopItemStatus::getItem)
      .Field("itemNameKey", &ShopItemStatus::itemNameKey)
      .Field("itemSp", &ShopItemStatus::itemSp)
      .Field("Currency", &ShopItemStatus::Currency)
      .Field("price", &ShopItemStatus::price)
      .Field("CurrencyIcon", &ShopItemStatus::CurrencyIcon)
      .Field("CurrencyBack", &ShopItemStatus::CurrencyBack)
      .Field("itemNameText", &ShopItemStatus::itemNameText)
      .Field("IconImage", &ShopItemStatus::IconImage)
      .Field("CurrencyIconImage", &ShopItemStatus::CurrencyIconImage)
      .Field("CurrencyBackImage", &ShopItemStatus::CurrencyBackImage)
      .Field("priceText", &ShopItemStatus::priceText)
      .Operation("Click", &ShopItemStatus::Click);
}

}  // namespace bh
