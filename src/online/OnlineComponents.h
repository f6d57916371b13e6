#pragma once
// The online folder's registrations: component types and the direct-run set-up.
#include "platform/core/fwd.h"

namespace bh {

void RegisterOnlineComponents();
/// What the title and the login would have set up: the long-lived singletons and a player.
void PrepareOnlineForDirectRun(World& world);

}  // namespace bh
