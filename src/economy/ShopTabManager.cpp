/*
 * Switches the shop between its four sub-pages and gives entries a way to reach the windows. Each
 * open operation passes its page to Show, which activates that one and deactivates the rest, while
 * Of climbs from an entry to the component holding the window references.
 */
#include "economy/ShopTabManager.h"

#include "economy/IAPWindowManager.h"
#include "economy/ShopVideoWinManager.h"
#include "economy/ShopWindowManager.h"
#include "platform/core/GameObject.h"

namespace bh {

void ShopTabManager::Show(const Ref<GameObject>& page) {
  // The loop goes over pointers to the members, so no Ref is copied. An empty page reference
  // matches no object and hides every sub-page that is set.
  for (Ref<GameObject>* p : {&Special, &Event, &Chara, &Item})
    if (GameObject* g = p->get()) g->SetActive(g == page.get());
}

ShopTabManager* ShopTabManager::Of(const GameObject& entry) {
  GameObject* g = entry.Ancestor(3);
  return g ? g->GetComponent<ShopTabManager>() : nullptr;
}

void ShopTabManager::Reflect(TypeBuilder<ShopTabManager>& b) {
  b.Field("Special", &ShopTabManager::Special)
      .Field("Event", &ShopTabManager::Event)
      .Field("Chara", &ShopTabManager::Chara)
      .Field("Item", &ShopTabManager::Item)
      .Field("swm", &ShopTabManager::swm)
      .Field("svwm", &ShopTabManager::svwm)
      .Field("iwm", &ShopTabManager::iwm)
      .Operation("openSpecial", &ShopTabManager::openSpecial)
      .Operation("openEvent", &ShopTabManager::openEvent)
      .Operation("openChara", &ShopTabManager::openChara)
      .Operation("openItem", &ShopTabManager::openItem);
}

}  // namespace bh
