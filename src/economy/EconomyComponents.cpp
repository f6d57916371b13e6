/*
 * Enters the economy component types into the type registry and declares which of their fields
 * hold text keys.
 */
#include "economy/EconomyComponents.h"

#include "economy/AdsManager.h"
#include "economy/CoinManager.h"
#include "economy/IAPButton.h"
#include "economy/IAPWindowManager.h"
#include "economy/ItemStatus.h"
#include "economy/ItemWindowManager.h"
#include "economy/LiveHealManager.h"
#include "economy/LiveWinManager.h"
#include "economy/LivesCountManager.h"
#include "economy/ShopConfWinManager.h"
#include "economy/ShopIAPItemStatus.h"
#include "economy/ShopItemStatus.h"
#include "economy/ShopTabManager.h"
#include "economy/ShopVideoStatus.h"
#include "economy/ShopVideoWinManager.h"
#include "economy/ShopWindowManager.h"
#include "economy/StoreReview.h"
#include "economy/VideoConfWinManager.h"
#include "platform/core/Reflection.h"
#include "platform/services/TextLocalization.h"

namespace bh {

void RegisterEconomyComponents() {
  TypeRegistry& r = TypeRegistry::Get();
  // Type and name are given separately, so the compiler does not notice when they drift apart:
  // renaming a class leaves its registered name as it was until the text is edited too. A new
  // component needs its include above and a line in this list.
  r.Add<AdsManager>("AdsManager");
  r.Add<CoinManager>("CoinManager");
  r.Add<IAPButton>("IAPButton");
  r.Add<IAPWindowManager>("IAPWindowManager");
  r.Add<ItemStatus>("ItemStatus");
  r.Add<ItemWindowManager>("ItemWindowManager");
  r.Add<LiveHealManager>("LiveHealManager");
  r.Add<LiveWinManager>("LiveWinManager");
  r.Add<LivesCountManager>("LivesCountManager");
  r.Add<ShopConfWinManager>("ShopConfWinManager");
  r.Add<ShopIAPItemStatus>("ShopIAPItemStatus");
  r.Add<ShopItemStatus>("ShopItemStatus");
  r.Add<ShopTabManager>("ShopTabManager");
  r.Add<ShopVideoStatus>("ShopVideoStatus");
  r.Add<ShopVideoWinManager>("ShopVideoWinManager");
  r.Add<ShopWindowManager>("ShopWindowManager");
  r.Add<StoreReview>("StoreReview");
  r.Add<VideoConfWinManager>("VideoConfWinManager");
  // Here both the type and the field are plain text. Renaming itemNameKey in either class means
  // changing its line here as well, and each type needs its own declaration even though the field
  // name is the same.
  DeclareTextKeyField("ShopItemStatus", "itemNameKey");
  DeclareTextKeyField("ShopIAPItemStatus", "itemNameKey");
}

}  // namespace bh
