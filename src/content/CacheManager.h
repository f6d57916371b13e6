#pragma once
// The long-lived door to the remote configuration and the bundle cache table: loads the
// configuration at start-up and before each stage, answers hash/CRC lookups, and decides
// the three version gates (update, maintenance, review host).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/AssetBundleCacheData.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"
#include "platform/services/ContentPackage.h"
#include "platform/services/Hash128.h"

namespace bh {

class CacheManager : public Component {
 public:
  static constexpr const char* CONF_BUNDLE_NAME = "prod_cache_conf";
  static constexpr const char* CONF_OBJECT_NAME = "ProdCacheConfOb";
  static constexpr const char* TABLE_ASSET_NAME = "Product";
  /// "bundle_cache_data" + "/android" + "/product".
  static const std::string TABLE_BUNDLE_NAME;

  /// The live manager; set once its first configuration load has finished (either way).
  static CacheManager* Instance;

  std::vector<int> warningVersion{0, 0, 0};
  std::vector<int> reviewVersion{0, 0, 0};
  bool maintenance = false;
  bool Reloaded = false;  ///< set once a reload before a stage has finished
  std::vector<AssetBundleCacheData> bundleCacheDatas;
  Ref<GameObject> titleManager;  ///< the title screen, when the scene gives one

  void Awake() override;
  void OnDestroy() override;
  void DumpExtra(nlohmann::json& out) const override;

  /// The application's version text (the text resource "Version"); "" (logged) when missing.
  [[nodiscard]] static std::string GetVersion();
  /// "1.2.3" -> 123 (every "." removed); nullopt when the rest is no decimal number.
  [[nodiscard]] static std::optional<long long> ConvertVersionStringToInt(const std::string& version);
  /// {1, 2, 3} -> 123, {1, 10, 0} -> 1100 (the parts written one after another).
  [[nodiscard]] static std::optional<long long> ConvertVersionIntArrayToInt(const std::vector<int>& version);

  // The gates, for any version text; the member forms below use GetVersion().
  [[nodiscard]] static bool UpdateGate(const std::string& appVersion, const std::vector<int>& warning);
  [[nodiscard]] static bool ReviewGate(const std::string& appVersion, const std::vector<int>& review);
  /// The app's version is below warningVersion: it must be updated before stages load.
  [[nodiscard]] bool IsUpdateRequired() const { return UpdateGate(GetVersion(), warningVersion); }
  [[nodiscard]] bool IsMaintenance() const noexcept { return maintenance; }
  /// The app's version is the one under review: fetches go to the development host.
  [[nodiscard]] bool IsReviewVersion() const { return ReviewGate(GetVersion(), reviewVersion); }
  /// The host the review gate chooses (Utility::BuildType as int).
  [[nodiscard]] int StorageBuildType() const;

  /// Reloads the configuration and the table; sets Reloaded when done. `unloadUI` is unused.
  void Reload(bool unloadUI);

  /// The table's entry for a package: its hash (the version text fed into a zero hash) and
  /// CRC. False with zeros when absent; a warning too when the table is empty.
  bool GetHashAndCRC(const std::string& bundleName, Hash128& hash, std::uint32_t& crc) const;
  bool GetStageHashAndCRC(int chapter, Hash128& hash, std::uint32_t& crc) const;
  bool GetBonusStageHash(int stage, Hash128& hash, std::uint32_t& crc) const;
  bool GetStorySpriteHashAndCRC(int chapter, Hash128& hash, std::uint32_t& crc) const;
  bool GetTutorialSpriteHashAndCRC(Hash128& hash, std::uint32_t& crc) const;

  /// The configuration object of a package entry, built detached; throws ContentError.
  static std::unique_ptr<GameObject> BuildConfObject(World& world, const nlohmann::json& entry, const std::string& label);

  static void Reflect(TypeBuilder<CacheManager>& b);

 private:
  Sequence StartUp();
  Sequence ReloadSequence();
  Sequence FillBundleCacheTable(int buildType);
  /// Copies the configuration out of the package; false when it could not.
  bool ApplyConfiguration(const std::shared_ptr<ContentPackage>& bundle);
  void OpenTitleWindow(const char* operation);

  static CacheManager* starting_;
  static const bool setAside_;
};

}  // namespace bh
