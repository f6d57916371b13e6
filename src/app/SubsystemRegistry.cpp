#include "app/SubsystemRegistry.h"

#include "app/ContentValidator.h"
#include "app/EngineContentChecks.h"
#include "app/demo/DemoComponents.h"
#include "bosses/BossComponents.h"
#include "enemies/EnemiesComponents.h"
#include "platform/core/World.h"
#include "platform/physics/LayerPlan.h"
#include "procedural/ProceduralComponents.h"
#include "online/OnlineComponents.h"
#include "player/PlayerComponents.h"
#include "stage/StageComponents.h"
#include "stage/gimmicks/StageGimmickComponents.h"

namespace bh {

void RegisterGameComponents() {
  RegisterDemoComponents();
  RegisterContentCheck(LayerPlan::FILE_NAME, [](World&, const auto&, const auto& doc) { (void)LayerPlan::Parse(doc, LayerPlan::FILE_NAME); });
  RegisterProceduralComponents();
  RegisterEngineContentChecks();
  RegisterOnlineComponents();
  RegisterPlayerComponents();
  RegisterEnemiesComponents();
  RegisterStageGimmickComponents();
  RegisterStageComponents();
  RegisterBossComponents();
  // Each subsystem folder adds its registration call here.
}

void InstallGameServices(World& world) {
  InstallOnlineServices(world);
}

void PrepareGameForDirectRun(World& world) {
  PrepareOnlineForDirectRun(world);
}

}  // namespace bh
