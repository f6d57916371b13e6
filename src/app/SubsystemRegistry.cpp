#include "app/SubsystemRegistry.h"

#include "app/demo/DemoComponents.h"
#include "online/OnlineComponents.h"
#include "platform/core/World.h"

namespace bh {

void RegisterGameComponents() {
  RegisterDemoComponents();
  RegisterOnlineComponents();
  // Each subsystem folder adds its registration call here.
}

void InstallGameServices(World& world) {
  InstallOnlineServices(world);
}

void PrepareGameForDirectRun(World& world) {
  PrepareOnlineForDirectRun(world);
}

}  // namespace bh
