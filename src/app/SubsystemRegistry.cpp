#include "app/SubsystemRegistry.h"

#include "app/EngineContentChecks.h"
#include "app/demo/DemoComponents.h"
#include "enemies/EnemiesComponents.h"
#include "platform/core/World.h"
#include "player/PlayerComponents.h"
#include "stage/gimmicks/StageGimmickComponents.h"

namespace bh {

void RegisterGameComponents() {
  RegisterDemoComponents();
  RegisterPlayerComponents();
  RegisterEnemiesComponents();
  RegisterStageGimmickComponents();
  RegisterEngineContentChecks();
  // Each subsystem folder adds its registration call here.
}

void InstallGameServices(World& world) { (void)world; }

void PrepareGameForDirectRun(World& world) { (void)world; }

}  // namespace bh
