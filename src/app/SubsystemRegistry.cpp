#include "app/SubsystemRegistry.h"

#include "app/EngineContentChecks.h"
#include "app/demo/DemoComponents.h"
#include "platform/core/World.h"
#include "player/PlayerComponents.h"

namespace bh {

void RegisterGameComponents() {
  RegisterDemoComponents();
  RegisterPlayerComponents();
  RegisterEngineContentChecks();
  // Each subsystem folder adds its registration call here.
}

void InstallGameServices(World& world) { (void)world; }

void PrepareGameForDirectRun(World& world) { (void)world; }

}  // namespace bh
