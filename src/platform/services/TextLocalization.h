#pragma once
// The text lookup every shown text goes through, as a service of the world, so that code of
// any subsystem can look texts up, read and switch the language, without the text manager's
// own headers; and the component fields that hold text keys, for content validation.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bh {

class World;

class ITextLocalization {
 public:
  virtual ~ITextLocalization() = default;
  /// The text of `key`: "" before the first table has loaded or for an empty key; the key
  /// itself (with a warning) when the table has no such key.
  [[nodiscard]] virtual std::string GetLocalizedValue(std::string_view key) const = 0;
  /// The language code of the table in use ("ja", "en"); "" until it is chosen.
  [[nodiscard]] virtual const std::string& CurrentLanguage() const = 0;
  /// Takes effect with the next LoadLocalizedText.
  virtual void SetCurrentLanguage(std::string code) = 0;
  /// Runs once after the next load that gets its package, then is cleared.
  virtual void SetLoadJsonFinished(std::function<void()> action) = 0;
  /// (Re)loads the table of the current language, over the next frames.
  virtual void LoadLocalizedText() = 0;
};

/// The current world's text of `key` (see GetLocalizedValue); "" when no text manager runs.
[[nodiscard]] std::string Localize(std::string_view key);

/// The title's language switch: Japanese to English and back, then reloads the table and
/// runs `done` once it is in. False (with a warning) when no text manager runs.
bool SwitchLanguage(World& world, std::function<void()> done);

/// A string field of a component type whose value is a text key.
struct TextKeyField {
  std::string component;
  std::string field;
};
/// Declared by the subsystems when they register their types (once per field).
void DeclareTextKeyField(std::string component, std::string field);
[[nodiscard]] const std::vector<TextKeyField>& TextKeyFields();

}  // namespace bh
