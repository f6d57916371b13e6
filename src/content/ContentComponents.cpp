#include "content/ContentComponents.h"

#include "content/CacheConf.h"
#include "content/CacheManager.h"
#include "content/ReLoadManager.h"
#include "content/StageBundleLoad.h"
#include "content/StageList.h"
#include "content/StorageSettings.h"
#include "platform/core/ContentError.h"
#include "platform/core/World.h"

namespace bh {

void CheckPackageSource(World& world, const std::filesystem::path& file, const nlohmann::json& doc) {
  const std::string p = file.generic_string();
  if (p.find("/scenes/") != std::string::npos) {
    world.CheckSceneFile(file);
    return;
  }
  if (file.stem() != CacheManager::CONF_OBJECT_NAME) return;
  std::vector<std::function<void()>> deferred;
  LoadContext ctx;
  ctx.file = world.content().Relative(file);
  ctx.world = &world;
  ctx.deferred = &deferred;
  ctx.loadTemplate = [&world](const std::string& n) { return world.content().GetTemplate(n); };
  ctx.resolve = [](std::string_view) -> GameObject* { return nullptr; };
  auto obj = world.BuildTree(doc, ctx, CacheManager::CONF_OBJECT_NAME);
  for (auto& fn : deferred) fn();
  if (!obj->GetComponent<CacheConf>()) throw ContentError(ctx.file, "/components", "needs a CacheConf");
}

void RegisterContentComponents() {
  auto& r = TypeRegistry::Get();
  r.Add<CacheConf>("CacheConf");
  r.Add<CacheManager>("CacheManager");
  r.Add<StageBundleLoad>("StageBundleLoad");
  r.Add<ReLoadManager>("ReLoadManager");
  r.Add<StageList>("StageList");
}

void ApplyStorageSettings(World& world) { StorageSettings::Resolve(world.options().dataDir).Apply(); }

}  // namespace bh
