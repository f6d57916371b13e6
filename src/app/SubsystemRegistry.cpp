#include "app/SubsystemRegistry.h"

#include "app/demo/DemoComponents.h"
#include "procedural/ProceduralComponents.h"
#include "platform/core/World.h"

namespace bh {

void RegisterGameComponents() {
  RegisterDemoComponents();
  RegisterProceduralComponents();
  // Each subsystem folder adds its registration call here.
}

void InstallGameServices(World& world) { (void)world; }

void PrepareGameForDirectRun(World& world) { (void)world; }

}  // namespace bh
