// Versions are compared part by part ({1, 10, 0} above {2, 0, 0} would be wrong: 1.10.0
// is older than 2.0.0), while the stored configuration keeps its three-number form and
// the two concatenating conversions stay available as they are.
#include "content/CacheManager.h"

#include <algorithm>
#include <charconv>

#include "content/CacheConf.h"
#include "content/Utility.h"
#include "content/VersionNumber.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/services/FileSystem.h"
#include "player/ComponentLink.h"
#include "platform/core/WorldStatics.h"

namespace bh {

// Loads three version gates and a table of package hashes and CRCs from content packages, and
// answers questions about both. Awake lets one manager through and starts StartUp, which applies
// the configuration, fills the table and only then publishes Instance; other code polls that
// pointer before using the manager. Reload runs the same two fetches again and ends by setting
// Reloaded. The review gate feeds back into the fetches, because StorageBuildType picks the host
// from the reviewVersion held at that moment. A failed fetch or parse leaves the previous gates or
// table in place.
CacheManager* CacheManager::Instance = nullptr;
// The manager whose StartUp is still running. It covers the time between Awake and the moment
// Instance is set, when a second manager could not otherwise be noticed.
CacheManager* CacheManager::starting_ = nullptr;
const bool CacheManager::setAside_ = RegisterWorldStatic(Instance, static_cast<CacheManager*>(nullptr)) &&
                                      RegisterWorldStatic(starting_, static_cast<CacheManager*>(nullptr));
const std::string CacheManager::TABLE_BUNDLE_NAME = std::string("bundle_cache_data") + "/android" + "/product";

namespace {
// Any 18-digit number fits a signed 64-bit integer, whose maximum has 19 digits, so the conversion
// below cannot overflow.
constexpr int MAX_VERSION_DIGITS = 18;
}  // namespace

void CacheManager::Reflect(TypeBuilder<CacheManager>& b) {
  b.Field("warningVersion", &CacheManager::warningVersion)
      .Field("reviewVersion", &CacheManager::reviewVersion)
      .Field("maintenance", &CacheManager::maintenance)
      .Field("Reloaded", &CacheManager::Reloaded)
      .Field("titleManager", &CacheManager::titleManager)
      .Operation("Reload", &CacheManager::Reload);
}

void CacheManager::Awake() {
  // A second manager (a scene loaded again brings one) gives way to the first, also while
  // the first is still loading its configuration.
  if ((Instance && Instance != this) || (starting_ && starting_ != this)) {
    Log::Info("Des");
    // Returning without StartSequence matters as much as the Destroy: the duplicate must not fetch
    // anything or replace Instance later.
    world().Destroy(&gameObject());
    return;
  }
  // Claimed before the sequence starts, since Instance stays null until both fetches in StartUp
  // have ended.
  starting_ = this;
  StartSequence(StartUp());
}

// Each pointer is cleared only if it refers to this object, so destroying a duplicate leaves the
// first manager registered.
void CacheManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (starting_ == this) starting_ = nullptr;
}

void CacheManager::DumpExtra(nlohmann::json& out) const {
  // The table itself is left out: it changes with every package edit, a run's dump must not.
  out["isInstance"] = Instance == this;
}

std::string CacheManager::GetVersion() {
  World* w = World::CurrentOrNull();
  std::string text;
  const auto file = w ? w->content().FindResource("Version", ".txt") : std::filesystem::path();
  if (file.empty() || !ReadFile(file, text)) {
    Log::Error("VersionText load error");
    return {};
  }
  // The character is taken as unsigned char because std::isspace is undefined for negative values
  // other than EOF. Trimming both ends turns "1.2.3" plus a line break into "1.2.3".
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) text.pop_back();
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), [&](char c) { return isSpace(static_cast<unsigned char>(c)); }));
  return text;
}

// Dropping the dots loses the part borders: "1.2.3" and "12.3" both give 123. The result therefore
// suits no ordering of versions, and the gates do not use it.
std::optional<long long> CacheManager::ConvertVersionStringToInt(const std::string& version) {
  std::string digits;
  for (char c : version)
    if (c != '.') digits += c;
  if (digits.empty() || digits.size() > MAX_VERSION_DIGITS) return std::nullopt;
  long long v = 0;
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // The whole text must be consumed. "1.2b" becomes "12b", parsing stops at the "b", and the
  // answer is nullopt rather than 12.
  if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
  return v;
}

// Different versions can meet in one number here too: {1, 10, 0} and {11, 0, 0} both give 1100. An
// empty list gives nullopt.
std::optional<long long> CacheManager::ConvertVersionIntArrayToInt(const std::vector<int>& version) {
  std::string digits;
  for (int p : version) digits += std::to_string(p);
  return ConvertVersionStringToInt(digits);
}

// True when the app is strictly older than the warning version. With {1, 10, 0}, app 1.9.0 is
// stopped because 9 is below 10, while 1.10.0 itself passes. A version text that does not parse
// never demands an update.
bool CacheManager::UpdateGate(const std::string& appVersion, const std::vector<int>& warning) {
  auto app = ParseVersionNumber(appVersion);
  if (!app) return false;
  return CompareVersionNumbers(*app, warning) < 0;
}

// Only an equal version counts as under review; an older or newer one does not, nor does a text
// that fails to parse.
bool CacheManager::ReviewGate(const std::string& appVersion, const std::vector<int>& review) {
  auto app = ParseVersionNumber(appVersion);
  if (!app) return false;
  return CompareVersionNumbers(*app, review) == 0;
}

// The answer can change whenever ApplyConfiguration replaces reviewVersion, so callers ask again
// after a reload instead of keeping the number.
int CacheManager::StorageBuildType() const {
  return static_cast<int>(IsReviewVersion() ? Utility::BuildType::DEVELOP : Utility::BuildType::PRODUCT);
}

// Only starts the work; completion shows through Reloaded, which StageBundleLoad polls.
void CacheManager::Reload(bool unloadUI) {
  (void)unloadUI;
  StartSequence(ReloadSequence());
}

Sequence CacheManager::StartUp() {
  Log::Info("loadStart");
  std::shared_ptr<ContentPackage> bundle;
  co_await Utility::GetAssetBundle(CONF_BUNDLE_NAME, [&bundle](std::shared_ptr<ContentPackage> b) { bundle = std::move(b); });
  // A window opens only for a configuration that was really applied and when the scene gave a
  // title screen. The update notice wins if maintenance is on as well.
  if (ApplyConfiguration(bundle) && titleManager.get()) {
    if (IsUpdateRequired()) OpenTitleWindow("OpenUpdateWindow");
    else if (maintenance) OpenTitleWindow("OpenMaintenanceWindow");
  }
  // The table is filled before the manager is announced: a lookup made as soon as it is
  // there must not miss the table and skip the CRC check.
  co_await FillBundleCacheTable(StorageBuildType());
  // Reached also when a fetch failed, so code waiting for Instance does not wait forever. From
  // here on starting_ is no longer needed, as Instance itself turns duplicates away.
  Instance = this;
  if (starting_ == this) starting_ = nullptr;
  // Only an object without a parent is kept across scene loads; a child is left to the lifetime of
  // its parent.
  if (!gameObject().transform().parent()) world().DontDestroyOnLoad(gameObject());
}

Sequence CacheManager::ReloadSequence() {
  // Chosen from the configuration held before this reload, since the new one has not arrived yet.
  const int buildType = StorageBuildType();
  std::shared_ptr<ContentPackage> bundle;
  co_await Utility::GetAssetBundle(CONF_BUNDLE_NAME, buildType,
                                   [&bundle](std::shared_ptr<ContentPackage> b) { bundle = std::move(b); });
  // The result is not needed: on failure the old gate values stay and the reload goes on to the
  // table.
  ApplyConfiguration(bundle);
  // The build type is computed again because the new reviewVersion may differ. If it now equals
  // the app's version, the table comes from the DEVELOP host although the configuration came from
  // PRODUCT.
  co_await FillBundleCacheTable(StorageBuildType());
  // Set last, after both fetches have ended, so a stage load that waits for it sees the new gates
  // and table. It is set after a failed fetch too, and the load then continues with the earlier
  // values.
  Reloaded = true;
}

// Shared by the running game and by CheckPackageSource, so a configuration file is checked by the
// same building step that later reads it.
std::unique_ptr<GameObject> CacheManager::BuildConfObject(World& world, const nlohmann::json& entry, const std::string& label) {
  SceneLoader loader(world, world.content());
  return loader.BuildTemplate(Template(CONF_OBJECT_NAME, label, entry));
}

bool CacheManager::ApplyConfiguration(const std::shared_ptr<ContentPackage>& bundle) {
  Log::Info(std::string("lading") + CONF_OBJECT_NAME);
  if (!bundle) {
    Log::Error(std::string("Failed to load AssetBundle BundleName:") + CONF_BUNDLE_NAME);
    return false;
  }
  auto text = bundle->LoadText(CONF_OBJECT_NAME);
  // Parsing runs with exceptions off: broken JSON gives a discarded value and a missing text gives
  // null. Neither is an object, so both end in the error below.
  nlohmann::json entry = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  std::unique_ptr<GameObject> obj;
  if (entry.is_object()) {
    try {
      obj = BuildConfObject(world(), entry, bundle->label() + ":" + CONF_OBJECT_NAME);
    } catch (const ContentError& e) {
      Log::Warning(e.what());
      obj.reset();
    }
  }
  // The pointer belongs to obj, which dies at the end of this method; the values are therefore
  // copied into the manager.
  CacheConf* conf = obj ? obj->GetComponent<CacheConf>() : nullptr;
  if (!conf) {
    Log::Error(std::string("Failed to load asset name:") + CONF_OBJECT_NAME);
    return false;
  }
  // Elements 0 to 2; a shorter list in the package counts its missing parts as 0.
  for (std::size_t i = 0; i < 3; ++i) {
    // Resizing first makes the indexed writes valid whatever length the lists had. Parts past the
    // third are dropped: {1, 2, 3, 4} is stored as {1, 2, 3}.
    warningVersion.resize(3, 0);
    reviewVersion.resize(3, 0);
    warningVersion[i] = i < conf->warningVersion.size() ? conf->warningVersion[i] : 0;
    reviewVersion[i] = i < conf->reviewVersion.size() ? conf->reviewVersion[i] : 0;
  }
  maintenance = conf->maintenance;
  bundle->Unload(false);
  return true;
}

// Calls the operation by its name on the title object, so renaming it there shows up only as this
// warning. Without a title screen nothing happens.
void CacheManager::OpenTitleWindow(const char* operation) {
  GameObject* title = titleManager.get();
  if (title && !link::CallOn(title, operation)) Log::Warning(std::string("the title screen has no ") + operation);
}

Sequence CacheManager::FillBundleCacheTable(int buildType) {
  std::shared_ptr<ContentPackage> bundle;
  co_await Utility::GetAssetBundle(TABLE_BUNDLE_NAME, buildType,
                                   [&bundle](std::shared_ptr<ContentPackage> b) { bundle = std::move(b); });
  if (!bundle) {
    Log::Warning("Failed to load AssetBundle BundleName:" + TABLE_BUNDLE_NAME);
    co_return;
  }
  auto text = bundle->LoadText(TABLE_ASSET_NAME);
  if (!text) {
    Log::Error(std::string("Failed to load asset name:") + TABLE_ASSET_NAME);
  } else {
    SerializableAssetBundleCacheDataList list;
    std::string why;
    // The list is parsed into a local first and moved over only on success, so an unreadable table
    // never replaces a good one.
    if (SerializableAssetBundleCacheDataList::FromJson(*text, list, why)) bundleCacheDatas = std::move(list.cacheDataList);
    else Log::Error("bundle cache table " + TABLE_BUNDLE_NAME + " unreadable: " + why);
  }
  bundle->Unload(false);
}

// Both outputs are zeroed before the search, so a miss cannot leave values from an earlier lookup.
// If a name occurs twice, the first entry wins.
bool CacheManager::GetHashAndCRC(const std::string& bundleName, Hash128& hash, std::uint32_t& crc) const {
  hash = Hash128{};
  crc = 0;
  if (bundleCacheDatas.empty()) {
    Log::Warning("BundleCacheData is empty");
    return false;
  }
  for (const auto& e : bundleCacheDatas) {
    if (e.bundleName != bundleName) continue;
    hash.Append(e.hash);
    crc = e.crc;
    return true;
  }
  return false;
}

// Chapter 3 looks up "stage/stage3", the same path that StageFetch::ChapterURL puts into the
// address. The two must change together.
bool CacheManager::GetStageHashAndCRC(int chapter, Hash128& hash, std::uint32_t& crc) const {
  return GetHashAndCRC("stage/stage" + std::to_string(chapter), hash, crc);
}

// The spelling "bounus" is part of the key and matches StageFetch::BonusURL; correcting it in one
// place would break the lookup.
bool CacheManager::GetBonusStageHash(int stage, Hash128& hash, std::uint32_t& crc) const {
  return GetHashAndCRC("stage/bounus" + std::to_string(stage), hash, crc);
}

bool CacheManager::GetStorySpriteHashAndCRC(int chapter, Hash128& hash, std::uint32_t& crc) const {
  return GetHashAndCRC("storysprite/chapter" + std::to_string(chapter), hash, crc);
}

bool CacheManager::GetTutorialSpriteHashAndCRC(Hash128& hash, std::uint32_t& crc) const {
  return GetHashAndCRC("storysprite/tutorial", hash, crc);
}

}  // namespace bh
