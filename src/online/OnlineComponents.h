#pragma once
// The online folder's registrations: component types, services, direct-run set-up, the db command.
#include "platform/core/fwd.h"

namespace bh {

void RegisterOnlineComponents();
/// The embedded database, crash reporter and analytics sinks under the world's data directory.
void InstallOnlineServices(World& world);
/// What the title and the login would have set up: the long-lived singletons and a player.
void PrepareOnlineForDirectRun(World& world);
/// `brindlehop db get|query ...`
void RegisterDbCommand();

}  // namespace bh
