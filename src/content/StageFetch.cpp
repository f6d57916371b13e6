/*
 * Supplies the steps shared by the first stage load and the retry: building addresses and scene
 * names, fetching a package, checking it and adding its scene. Callers run Request, then
 * CheckPackage, then AddStageScene, since the last one uses the package without testing it.
 * Results come back through reference parameters, which must outlive the awaited sequence.
 */
#include "content/StageFetch.h"

#include "content/CacheManager.h"
#include "content/Utility.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bh {

namespace {
// Before a manager is published there is no review answer, so the PRODUCT host is used.
std::string HostByReview() {
  const int type = CacheManager::Instance ? CacheManager::Instance->StorageBuildType()
                                          : static_cast<int>(Utility::BuildType::PRODUCT);
  return Utility::StorageHost(type);
}
}  // namespace

std::string StageFetch::ChapterURL(int chapter) {
  return Utility::StorageURL(HostByReview(), Utility::ANDROID_DIR_NAME, "stage/stage" + std::to_string(chapter));
}

std::string StageFetch::BonusURL(int stage) {
  return Utility::StorageURL(HostByReview(), Utility::ANDROID_DIR_NAME, "stage/bounus" + std::to_string(stage));
}

std::string StageFetch::ChapterSceneName(int chapter, int stage) {
  return std::to_string(chapter) + "-" + std::to_string(stage);
}

std::string StageFetch::BonusSceneName(int stage) { return "Bounus_" + std::to_string(stage); }

// Address and hash are taken by value because the sequence outlives the call expression. Without a
// package service the request stays null, which CheckPackage reports as a failure.
Sequence StageFetch::Request(std::string url, Hash128 hash, std::uint32_t crc, std::shared_ptr<PackageRequest>& out,
                             std::function<void(const PackageRequest&)> onProgress) {
  auto* service = World::Current().services().Get<IPackageService>();
  if (!service) {
    out.reset();
    co_return;
  }
  out = service->GetCached(url, hash, crc);
  while (!out->isDone()) {
    if (onProgress) onProgress(*out);
    co_await WaitFrame();
  }
  // Reports once more after the loop, so the final byte count is shown even if the request was
  // done at once.
  if (onProgress) onProgress(*out);
}

bool StageFetch::CheckPackage(const std::shared_ptr<PackageRequest>& request, const std::string& url) {
  if (!request || !request->succeeded()) {
    Log::Error("Failed to GetAssetBundle(" + url + ")");
    return false;
  }
  if (!request->package) {
    Log::Error("Failed to load AssetBundle! (" + url + ")");
    return false;
  }
  return true;
}

Sequence StageFetch::AddStageScene(std::shared_ptr<ContentPackage> package, std::string sceneName, bool& loaded) {
  World& world = World::Current();
  // Mounted before the load, which looks the scene up by name alone.
  ContentPackage::Mount(world.content(), package);
  auto op = world.LoadSceneAsync(sceneName, LoadSceneMode::Additive);
  co_await WaitFor(op);
  // An empty error text means success. Otherwise the active scene is left as it was.
  loaded = op->error().empty();
  if (loaded) {
    // Scenes loaded under the same name before (a retry) are older: take the newest.
    Scene* newest = nullptr;
    // The loop deliberately has no break: the last match wins, which relies on scenes being listed
    // in load order.
    for (Scene* s : world.scenes())
      if (s->name() == sceneName) newest = s;
    world.SetActiveScene(newest);
  }
  package->Unload(false);
}

Sequence StageFetch::UnloadScene(std::string sceneName) {
  co_await WaitFor(World::Current().UnloadSceneAsync(sceneName));
}

}  // namespace bh
