#include "app/GameSetup.h"

#include "app/SubsystemRegistry.h"
#include "platform/core/ContentError.h"
#include "platform/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/services/HttpJsonDatabase.h"
#include "platform/services/ServerConnection.h"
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

void AwaitServiceAnswers(World& world) {
  // Bounded by the requests' own time-out, plus a margin.
  constexpr int WAIT_MS = 10000;
  if (auto* db = dynamic_cast<HttpJsonDatabase*>(world.services().Get<IJsonDatabase>())) db->server().AwaitAnswers(WAIT_MS);
}

void FinishServiceCalls(World& world) {
  auto* db = dynamic_cast<HttpJsonDatabase*>(world.services().Get<IJsonDatabase>());
  if (!db || !db->busy()) return;
  // Each round waits briefly for the server when nothing has come, so this ends within
  // about ten seconds even when the server has stopped answering.
  constexpr int ROUNDS = 400;
  if (!world.SettleUntil([db] { return !db->busy(); }, ROUNDS))
    Log::Error("the server did not answer every call before the end of the run; the rest are dropped");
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
