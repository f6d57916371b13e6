/*
 * Reports how a purchase or reward ended: the caller supplies name and picture through Fill, and
 * the public open methods differ only in the message key they pass to OpenWith.
 */
#include "economy/ShopConfWinManager.h"

#include "economy/CoinManager.h"
#include "platform/services/TextLocalization.h"
#include "platform/ui/Widgets.h"

namespace bh {

void ShopConfWinManager::OpenWith(const char* key) {
  // The diamonds are reloaded before the window opens, whatever the outcome was.
  if (CoinManager* c = cm.get()) c->LoadGem();
  OpenWindow();
  if (Text* d = Descrip.get()) d->SetText(Localize(key));
}

void ShopConfWinManager::Fill(const std::string& name, const Image* picture) {
  if (Text* t = ItemName.get()) t->SetText(name);
  // A null picture keeps the sprite of the previous use, while the name is replaced regardless.
  if (Image* i = IconImage.get(); i && picture) i->sprite = picture->sprite;
}

void ShopConfWinManager::Reflect(TypeBuilder<ShopConfWinManager>& b) {
  ReflectWindow(b);
  b.Field("IconImage", &ShopConfWinManager::IconImage)
      .Field("ItemName", &ShopConfWinManager::ItemName)
      .Field("Descrip", &ShopConfWinManager::Descrip)
      .Field("cm", &ShopConfWinManager::cm)
      .Operation("OpenWindowComplete", &ShopConfWinManager::OpenWindowComplete)
      .Operation("OpenWindowFailed", &ShopConfWinManager::OpenWindowFailed)
      .Operation("OpenWindowSuccess", &ShopConfWinManager::OpenWindowSuccess)
      .Operation("OpenWindowSuspension", &ShopConfWinManager::OpenWindowSuspension);
}

}  // namespace bh
