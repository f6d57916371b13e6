#pragma once
// The long-lived text manager: chooses the language, loads the text table of that language
// from its package and answers lookups. One per run; a later one destroys itself.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"
#include "platform/services/TextLocalization.h"

namespace bh {

class LocalizationManager : public Component, public ITextLocalization {
 public:
  /// The same numbers as the player record's `language`.
  enum class LanguageType { UNKNOWN = -1, JAPANESE = 0, ENGLISH = 1 };

  /// The live manager; nullptr before the first one wakes and after it is gone.
  static LocalizationManager* instance;

  std::string currentLanguage;  ///< "ja", "en", or "" until chosen
  /// The title screen (scene-set, may be absent): told when a load ends ("TitleLoadEnd" once,
  /// "ReloadTitleSceneText" after every load).
  Ref<GameObject> titleManager;
  /// Runs once after the next load that got its package, then is cleared.
  std::function<void()> loadJsonFinished;

  void Awake() override;
  void OnDestroy() override;
  void DumpExtra(nlohmann::json& out) const override;

  [[nodiscard]] std::string GetLocalizedValue(std::string_view key) const override;
  [[nodiscard]] const std::string& CurrentLanguage() const override { return currentLanguage; }
  void SetCurrentLanguage(std::string code) override { currentLanguage = std::move(code); }
  void SetLoadJsonFinished(std::function<void()> action) override { loadJsonFinished = std::move(action); }
  /// Starts the loading routine (LoadLocalizedTextRoutine) on this manager.
  void LoadLocalizedText() override;
  /// Chooses the language when none is, loads its package, replaces the table, refreshes
  /// the title and runs `loadJsonFinished`.
  Sequence LoadLocalizedTextRoutine();

  /// A table has been loaded (lookups answer from it).
  [[nodiscard]] bool hasTable() const noexcept { return table_.has_value(); }
  [[nodiscard]] std::size_t tableSize() const noexcept { return table_ ? table_->size() : 0; }

  /// "ja" → "ja_JP", "en" → "en_US"; "" for any other code.
  [[nodiscard]] static std::string TextAssetName(std::string_view languageCode);
  /// The package of a language's table: "local_data/" + code.
  [[nodiscard]] static std::string BundleName(std::string_view languageCode);
  /// The language code of a record's language: 0 "ja", 1 "en", anything else "".
  [[nodiscard]] static std::string LanguageCode(int language);

  static void Reflect(TypeBuilder<LocalizationManager>& b) {
    b.Field("currentLanguage", &LocalizationManager::currentLanguage)
        .Field("titleManager", &LocalizationManager::titleManager)
        .Operation("LoadLocalizedText", &LocalizationManager::LoadLocalizedText);
  }

 private:
  void ChooseLanguage();
  /// Builds the new table; false (logged) when the asset is not a readable table.
  bool ReadTable(const std::string& text, const std::string& assetName);
  /// Calls a named operation of the title screen's component that has it.
  void CallTitle(std::string_view operation);

  std::optional<std::unordered_map<std::string, std::string>> table_;
  bool registered_ = false;
};

}  // namespace bh
