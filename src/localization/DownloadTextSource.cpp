/*
 * Adapts the content delivery's bundle download to the text package interface. Fetch waits for the
 * download, then passes on the package, or null if none came; done is called in both cases.
 */
#include "localization/DownloadTextSource.h"

#include "content/CacheManager.h"
#include "content/Utility.h"
#include "platform/services/ContentPackage.h"

namespace bh {

namespace {
class DownloadedPackage : public TextPackage {
 public:
  explicit DownloadedPackage(std::shared_ptr<ContentPackage> p) : package_(std::move(p)) {}
  std::optional<std::string> LoadText(std::string_view assetName) override { return package_->LoadText(std::string(assetName)); }
  void Unload() override { package_->Unload(false); }

 private:
  std::shared_ptr<ContentPackage> package_;
};
}  // namespace

bool DownloadTextSource::Ready() const { return CacheManager::Instance != nullptr; }

Sequence DownloadTextSource::Fetch(std::string bundleName, std::function<void(std::unique_ptr<TextPackage>)> done) {
  // Without a cache manager to name the build type, the product one is used.
  const int buildType = CacheManager::Instance ? CacheManager::Instance->StorageBuildType()
                                               : static_cast<int>(Utility::BuildType::PRODUCT);
  // The callback writes here by reference, so this must outlive the download; awaiting the fetch
  // in the same sequence ensures that.
  std::shared_ptr<ContentPackage> got;
  // Named, not temporaries of the co_await expression: g++ 12 destroys those twice.
  Utility::BundleCallback take = [&got](std::shared_ptr<ContentPackage> p) { got = std::move(p); };
  Sequence fetch = Utility::GetAssetBundle(std::move(bundleName), buildType, std::move(take));
  co_await std::move(fetch);
  done(got ? std::make_unique<DownloadedPackage>(std::move(got)) : nullptr);
}

}  // namespace bh
