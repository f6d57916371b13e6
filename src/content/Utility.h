#pragma once
// The storage layout every package fetch shares: hosts, platform folder, package
// addresses, and the fetch helpers of the configuration and the text tables.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Sequence.h"
#include "platform/services/ContentPackage.h"

namespace bh {

class World;

struct Utility {
  enum class BuildType { PRODUCT = 0, DEVELOP = 1 };

  static constexpr int BONUS_STAGE_CHAPTER_NUM = 101;
  /// The player's three item kinds (counts in the player record; helpers in economy/ItemUtility.h).
  enum class ItemType { RECOVERY_LIFE = 0, FULL_HEALTH = 1, STAR = 2, ITEM_TYPE_NUM = 3 };
  /// The application's page in the platform store (scheme "market", path "details", key "id").
  static constexpr const char* STORE_URL = "market://details?id=com.Orvane.Brindlehop";
  static const std::string IOS_DIR_NAME;      ///< "stage_ios" (defined, not used)
  static const std::string ANDROID_DIR_NAME;  ///< "stage_android"
  /// Storage hosts (settings): a host name ("cdn.example.com", reached over https) or a
  /// base address with its scheme ("https://h/base", "file:///srv/storage").
  static std::string PRODUCT_STORAGE_NAME;
  static std::string DEVELOP_STORAGE_NAME;

  /// The host of a build type; an empty text for any value but PRODUCT and DEVELOP.
  [[nodiscard]] static std::string StorageHost(int buildType);
  /// "https://" + host (or the base address as it stands) + "/" + folder + "/" + name.
  [[nodiscard]] static std::string StorageURL(const std::string& host, const std::string& folder,
                                              const std::string& name);

  /// Opens STORE_URL through the application service (the update windows' store button).
  static void OpenStorePage(World& world);
  /// Asks the application to end (the update and maintenance windows' quit button).
  static void QuitApplication(World& world);

  using BundleCallback = std::function<void(std::shared_ptr<ContentPackage>)>;
  /// Fetches a package from the production host without cache data; `callback` gets the
  /// package, and is not called when the fetch fails (logged). A step sequence to wait on.
  static Sequence GetAssetBundle(std::string bundleName, BundleCallback callback);
  /// The same from the host of `buildType`.
  static Sequence GetAssetBundle(std::string bundleName, int buildType, BundleCallback callback);
};

}  // namespace bh
