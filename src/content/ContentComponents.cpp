/*
 * Connects content delivery to the rest of the program: it registers the component types, checks
 * package source files and applies the storage settings. The check builds content with the same
 * loader code the game uses, and reports trouble by throwing ContentError.
 */
#include "content/ContentComponents.h"

#include "content/CacheConf.h"
#include "content/CacheManager.h"
#include "content/ReLoadManager.h"
#include "content/StageBundleLoad.h"
#include "content/StageList.h"
#include "content/StorageSettings.h"
#include "platform/core/ContentError.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace bh {

void CheckPackageSource(World& world, const std::filesystem::path& file, const nlohmann::json& doc) {
  const std::string p = file.generic_string();
  if (p.find("/scenes/") != std::string::npos) {
    SceneLoader loader(world, world.content());
    auto problems = loader.CheckSceneFile(file);
    // Only the first problem is thrown, even if the scene has several.
    if (!problems.empty()) throw problems.front();
    return;
  }
  // The configuration is recognised by its file name without extension; files that are neither
  // this nor under a scenes directory pass unchecked.
  if (file.stem() != CacheManager::CONF_OBJECT_NAME) return;
  const std::string shown = world.content().Relative(file);
  auto obj = CacheManager::BuildConfObject(world, doc, shown);
  if (!obj->GetComponent<CacheConf>()) throw ContentError(shown, "/components", "needs a CacheConf");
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
