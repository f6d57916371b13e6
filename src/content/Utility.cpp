/*
 * Builds package addresses, fetches packages and reaches the application service for the store
 * page and for quitting. A fetch goes from build type to host, from host to URL, and then through
 * the package service, with the callback run last. The hosts are shared statics that must be set
 * before a fetch starts.
 */
#include "content/Utility.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AppServices.h"
#include "platform/services/PackageService.h"

namespace bh {

const std::string Utility::IOS_DIR_NAME = "stage_ios";
const std::string Utility::ANDROID_DIR_NAME = "stage_android";
// Both hosts start empty and are filled by StorageSettings::Apply.
std::string Utility::PRODUCT_STORAGE_NAME;
std::string Utility::DEVELOP_STORAGE_NAME;

std::string Utility::StorageHost(int buildType) {
  if (buildType == static_cast<int>(BuildType::PRODUCT)) return PRODUCT_STORAGE_NAME;
  if (buildType == static_cast<int>(BuildType::DEVELOP)) return DEVELOP_STORAGE_NAME;
  return {};
}

std::string Utility::StorageURL(const std::string& host, const std::string& folder, const std::string& name) {
  std::string base = host.find("://") == std::string::npos ? "https://" + host : host;
  while (base.ends_with("/") && !base.ends_with("://")) base.pop_back();
  return base + "/" + folder + "/" + name;
}

void Utility::OpenStorePage(World& world) {
  if (auto* app = world.services().Get<IApplication>()) app->OpenURL(STORE_URL);
  else Log::Warning(std::string("no application service to open ") + STORE_URL);
}

void Utility::QuitApplication(World& world) {
  if (auto* app = world.services().Get<IApplication>()) app->Quit();
  else Log::Warning("no application service to quit");
}

Sequence Utility::GetAssetBundle(std::string bundleName, BundleCallback callback) {
  co_await GetAssetBundle(std::move(bundleName), static_cast<int>(BuildType::PRODUCT), std::move(callback));
}

// The text parameters are taken by value because the coroutine outlives the call that started it;
// a reference could dangle across the wait.
Sequence Utility::GetAssetBundle(std::string bundleName, int buildType, BundleCallback callback) {
  const std::string url = StorageURL(StorageHost(buildType), ANDROID_DIR_NAME, bundleName);
  auto* service = World::Current().services().Get<IPackageService>();
  if (!service) {
    Log::Error("Failed to GetAssetBundle(" + url + ")");
    co_return;
  }
  auto request = service->Get(url);
  co_await WaitFor(request);
  if (!request->succeeded()) {
    Log::Error("Failed to GetAssetBundle(" + url + ")");
  } else if (!request->package) {
    Log::Error("Failed to load AssetBundle! (" + url + ")");
  } else if (callback) {
    callback(request->package);
  }
}

}  // namespace bh
