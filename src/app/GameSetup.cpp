#include "app/GameSetup.h"

#include "app/SubsystemRegistry.h"
#include "platform/core/ContentError.h"
#include "platform/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace bh {

void RegisterAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterEngineComponents();
  RegisterGameComponents();
}

std::unique_ptr<World> CreateGameWorld(WorldOptions options) {
  RegisterAllComponents();
  auto world = std::make_unique<World>(options);
  InstallEngineSubsystems(*world);
  const auto& dir = world->options().dataDir;
  world->services().Set<IKeyValueStore>(
      std::make_shared<SqliteKeyValueStore>(dir.empty() ? std::filesystem::path(":memory:") : dir / "prefs.sqlite"));
  InstallGameServices(*world);
  return world;
}

void PrepareDirectSceneRun(World& world, const std::string& scene) {
  // A scene file with a problem is reported by its load, right after this.
  nlohmann::json settings = nlohmann::json::object();
  if (!scene.empty()) {
    try {
      settings = ReadJsonFile(world.content().ResolveScene(scene)).value("settings", nlohmann::json::object());
    } catch (const ContentError&) {
    } catch (const nlohmann::json::exception&) {
    }
  }
  if (settings.is_object() && settings.value("application", false) == true) return;
  PrepareGameForDirectRun(world);
  ApplyDirectRunSettings(world, settings);
}

}  // namespace bh
