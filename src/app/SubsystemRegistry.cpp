#include "app/SubsystemRegistry.h"

#include "app/ContentValidator.h"
#include "app/EngineContentChecks.h"
#include "app/GameRunResult.h"
#include "app/demo/DemoComponents.h"
#include "bosses/BossComponents.h"
#include "content/ContentComponents.h"
#include "content/ContentTexts.h"
#include "enemies/EnemiesComponents.h"
#include "enemies/acts/EnemyActComponents.h"
#include "localization/LocalizationComponents.h"
#include "localization/LocalizationContentCheck.h"
#include "localization/LocalizationManager.h"
#include "online/OnlineComponents.h"
#include "platform/core/World.h"
#include "platform/physics/LayerPlan.h"
#include "procedural/ProceduralComponents.h"
#include "player/DatabaseStageRecords.h"
#include "player/MainStatusManager.h"
#include "player/PlayerComponents.h"
#include "stage/StageComponents.h"
#include "stage/gimmicks/StageGimmickComponents.h"

namespace bh {

void RegisterGameComponents() {
  RegisterDemoComponents();
  InstallGameRunResult();
  RegisterPlayerComponents();
  RegisterEnemiesComponents();
  RegisterEnemyActComponents();
  RegisterStageGimmickComponents();
  RegisterStageComponents();
  RegisterBossComponents();
  RegisterContentCheck(LayerPlan::FILE_NAME, [](World&, const auto&, const auto& doc) { (void)LayerPlan::Parse(doc, LayerPlan::FILE_NAME); });
  RegisterProceduralComponents();
  RegisterEngineContentChecks();
  RegisterOnlineComponents();
  RegisterLocalizationComponents();
  RegisterContentPass("localization", [](const std::filesystem::path& root) { return CheckLocalizationContent(root); });
  RegisterContentComponents();
  RegisterContentCheck("packages", CheckPackageSource);
  // The content windows' texts come from the text table once it is loaded.
  ContentTexts::lookup = [](const std::string& key) {
    const std::string text = LocalizationManager::instance ? LocalizationManager::instance->GetLocalizedValue(key) : "";
    return text.empty() ? key : text;
  };
  // Each subsystem folder adds its registration call here.
}

void InstallGameServices(World& world) {
  InstallOnlineServices(world);
  InstallLocalizationServices(world);
  InstallContentServices(world);
  world.services().Set<StageRecordService>(std::make_shared<DatabaseStageRecords>(world));
}

void PrepareGameForDirectRun(World& world) {
  PrepareOnlineForDirectRun(world);
}

void ApplyDirectRunSettings(World&, const nlohmann::json& settings) {
  MainStatusManager* m = MainStatusManager::Instance;
  if (!m || !settings.is_object()) return;
  if (settings.contains("chapter") && settings["chapter"].is_number_integer()) m->chapter = settings["chapter"].get<int>();
  if (settings.contains("stage") && settings["stage"].is_number_integer()) m->stage = settings["stage"].get<int>();
}

}  // namespace bh
