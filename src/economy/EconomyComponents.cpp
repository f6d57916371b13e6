#include "economy/EconomyComponents.h"

#include "economy/LivesCountManager.h"
#include "platform/core/Reflection.h"

namespace bh {

void RegisterEconomyComponents() { TypeRegistry::Get().Add<LivesCountManager>("LivesCountManager"); }

}  // namespace bh
