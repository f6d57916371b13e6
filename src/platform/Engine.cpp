#include "platform/Engine.h"

#include "platform/core/World.h"
#include "platform/ui/UiComponents.h"

namespace bh {

void RegisterEngineComponents() {
  // Each engine module adds its registration call here.
  RegisterUiComponents();
}

void InstallEngineSubsystems(World& world) {
  (void)world;
  // Each engine module adds its subsystem here.
  InstallUi(world);
}

}  // namespace bh
