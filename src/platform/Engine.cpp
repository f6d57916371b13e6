#include "platform/Engine.h"

#include "platform/core/World.h"

namespace bh {

void RegisterEngineComponents() {
  // Each engine module adds its registration call here.
}

void InstallEngineSubsystems(World& world) {
  (void)world;
  // Each engine module adds its subsystem here.
}

}  // namespace bh
