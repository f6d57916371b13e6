#include "app/SubsystemRegistry.h"

#include "app/ContentValidator.h"
#include "app/EngineContentChecks.h"
#include "app/demo/DemoComponents.h"
#include "enemies/EnemiesComponents.h"
#include "enemies/acts/EnemyActComponents.h"
#include "platform/core/World.h"
#include "platform/physics/LayerPlan.h"
#include "procedural/ProceduralComponents.h"
#include "online/OnlineComponents.h"
#include "player/DatabaseStageRecords.h"
#include "player/PlayerComponents.h"
#include "stage/StageComponents.h"
#include "stage/gimmicks/StageGimmickComponents.h"

namespace bh {

void RegisterGameComponents() {
  RegisterDemoComponents();
  RegisterPlayerComponents();
  RegisterEnemiesComponents();
  RegisterEnemyActComponents();
  RegisterStageGimmickComponents();
  RegisterEngineContentChecks();
  RegisterStageComponents();
  RegisterContentCheck(LayerPlan::FILE_NAME, [](World&, const auto&, const auto& doc) { (void)LayerPlan::Parse(doc, LayerPlan::FILE_NAME); });
  RegisterProceduralComponents();
  RegisterOnlineComponents();
  // Each subsystem folder adds its registration call here.
}

void InstallGameServices(World& world) {
  InstallOnlineServices(world);
  world.services().Set<StageRecordService>(std::make_shared<DatabaseStageRecords>(world));
}

void PrepareGameForDirectRun(World& world) {
  PrepareOnlineForDirectRun(world);
}

}  // namespace bh
