#include "economy/EconomyComponents.h"

#include "economy/LiveHealManager.h"
#include "economy/LiveWinManager.h"
#include "economy/LivesCountManager.h"
#include "platform/core/Reflection.h"

namespace bh {

void RegisterEconomyComponents() {
  TypeRegistry::Get().Add<LiveHealManager>("LiveHealManager");
  TypeRegistry::Get().Add<LiveWinManager>("LiveWinManager");
  TypeRegistry::Get().Add<LivesCountManager>("LivesCountManager");
}

}  // namespace bh
