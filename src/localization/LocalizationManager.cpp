// Loading runs as a step sequence: the package arrives on a later frame, and until the new
// table is complete every lookup answers from the old one. A table that cannot be read
// whole (bad JSON, a key twice) is not put in place at all: the previous one stays.
#include "localization/LocalizationManager.h"

#include <memory>

#include "localization/LocalizationData.h"
#include "localization/TextPackageSource.h"
#include "online/DatabaseManager.h"
#include "online/OnlineKeys.h"
#include "player/ComponentLink.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DeviceCulture.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/KeyValueStore.h"
#include "platform/core/WorldStatics.h"

namespace bh {

LocalizationManager* LocalizationManager::instance = nullptr;
namespace {
[[maybe_unused]] const bool setAside = RegisterWorldStatic(LocalizationManager::instance, static_cast<LocalizationManager*>(nullptr));
}  // namespace

namespace {
constexpr float SOURCE_POLL_SECONDS = 0.1f;
constexpr std::string_view JAPAN_REGION = "JP";
}  // namespace

std::string LocalizationManager::TextAssetName(std::string_view code) {
  if (code == "ja") return "ja_JP";
  if (code == "en") return "en_US";
  return "";
}

std::string LocalizationManager::BundleName(std::string_view code) { return "local_data/" + std::string(code); }

std::string LocalizationManager::LanguageCode(int language) {
  switch (static_cast<LanguageType>(language)) {
    case LanguageType::JAPANESE: return "ja";
    case LanguageType::ENGLISH: return "en";
    default: return "";
  }
}

void LocalizationManager::Awake() {
  if (instance && instance != this) {
    world().Destroy(&gameObject());
    return;
  }
  instance = this;
  world().DontDestroyOnLoad(gameObject());
  // Non-owning: the service lives as long as this component, which removes it when it goes.
  world().services().Set<ITextLocalization>(std::shared_ptr<ITextLocalization>(std::shared_ptr<void>(), this));
  registered_ = true;
  if (titleManager) {
    Ref<LocalizationManager> self(this);
    loadJsonFinished = [self] {
      if (self) self->CallTitle("TitleLoadEnd");
    };
  }
  LoadLocalizedText();
}

void LocalizationManager::OnDestroy() {
  if (registered_ && world().services().Get<ITextLocalization>() == this) world().services().Remove<ITextLocalization>();
  registered_ = false;
  if (instance == this) instance = nullptr;
}

// The table's size is content, not run state: a text added to the tables must not move
// every recorded run's hash.
void LocalizationManager::DumpExtra(nlohmann::json& out) const { out["hasTable"] = hasTable(); }

void LocalizationManager::ChooseLanguage() {
  const DatabaseManager* db = DatabaseManager::Instance;
  if (!db || !db->playerData) {
    const std::string regional = DeviceRegion() == JAPAN_REGION ? "ja" : "en";
    if (Prefs().GetString(PLAYER_ID_SAVE_NAME, "").empty()) {
      const std::string picked = Prefs().GetString(DeviceSettings::LANGUAGE_KEY, "");
      currentLanguage = TextAssetName(picked).empty() ? regional : picked;
    } else {
      // A player id stored without a language (a record made by a tool, or a lost key)
      // would leave the game without any text: fall back to the region as on a first start.
      const std::string stored = Prefs().GetString(LANGUAGE_SAVE_NAME, "");
      currentLanguage = TextAssetName(stored).empty() ? regional : stored;
    }
    return;
  }
  currentLanguage = LanguageCode(db->playerData->language);
}

void LocalizationManager::LoadLocalizedText() { StartSequence(LoadLocalizedTextRoutine()); }

Sequence LocalizationManager::LoadLocalizedTextRoutine() {
  if (currentLanguage.empty()) ChooseLanguage();
  const std::string language = currentLanguage;
  const std::string assetName = TextAssetName(language);
  if (assetName.empty()) {
    Log::Warning("Invalid language type");
  } else {
    Prefs().SetString(LANGUAGE_SAVE_NAME, language);
    // A pick from the settings follows the title's switch too, so the two never disagree.
    if (Prefs().HasKey(DeviceSettings::LANGUAGE_KEY)) Prefs().SetString(DeviceSettings::LANGUAGE_KEY, language);
    Prefs().Save();
  }
  const std::string bundleName = BundleName(language);

  auto source = [this] { return world().services().Get<ITextPackageSource>(); };
  while (!source() || !source()->Ready()) co_await WaitSeconds(SOURCE_POLL_SECONDS);

  std::unique_ptr<TextPackage> package;
  // Named, not temporaries of the co_await expression: g++ 12 destroys those twice.
  std::function<void(std::unique_ptr<TextPackage>)> take = [&package](std::unique_ptr<TextPackage> p) { package = std::move(p); };
  Sequence fetch = source()->Fetch(bundleName, std::move(take));
  co_await std::move(fetch);

  if (!package) {
    Log::Error("Failed to load AssetBundle BundleName:" + bundleName);
    co_return;
  }
  std::optional<std::string> text;
  if (!assetName.empty()) text = package->LoadText(assetName);
  if (text) (void)ReadTable(*text, assetName);
  else Log::Error("Failed to load asset name:" + assetName);
  package->Unload();

  CallTitle("ReloadTitleSceneText");
  if (loadJsonFinished) {
    auto action = std::move(loadJsonFinished);
    loadJsonFinished = nullptr;
    action();
  }
}

bool LocalizationManager::ReadTable(const std::string& text, const std::string& assetName) {
  LocalizationData data;
  try {
    data = LocalizationData::Parse(text, assetName);
  } catch (const ContentError& e) {
    Log::Error(std::string("Failed to read text table: ") + e.what());
    return false;
  }
  std::unordered_map<std::string, std::string> fresh;
  fresh.reserve(data.items.size());
  for (auto& item : data.items) {
    if (fresh.contains(item.key)) {
      Log::Error("Failed to read text table: " + assetName + ": key \"" + item.key + "\" occurs twice");
      return false;
    }
    fresh.emplace(std::move(item.key), std::move(item.value));
  }
  table_ = std::move(fresh);
  return true;
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) const {
  if (!table_ || key.empty()) return "";
  if (auto it = table_->find(std::string(key)); it != table_->end()) return it->second;
  Log::Warning("Key not found: " + std::string(key));
  return std::string(key);
}

void LocalizationManager::CallTitle(std::string_view operation) {
  GameObject* title = titleManager.get();
  if (title && !link::CallOn(title, operation))
    Log::Warning("LocalizationManager: the title screen \"" + title->Path() + "\" has no operation " + std::string(operation));
}

}  // namespace bh
