#pragma once
// The player's device settings (volumes, full screen, knob side, screen shake, flashing, the
// touch aid): one table of named values kept in the device's key-value store, read by the
// parts that apply them every frame. They shape only what the device shows and plays, never
// the run: a replay plays the same whatever they hold.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Subsystem.h"

namespace bh {

class IKeyValueStore;

enum class DeviceSettingKind { Volume, Switch };

struct DeviceSettingDef {
  std::string_view name;  ///< what rows and code call it
  std::string_view key;   ///< its key in the device store
  DeviceSettingKind kind = DeviceSettingKind::Switch;
  float def = 0.0f;       ///< the value before the player changes it (today's behaviour)
};

class DeviceSettings : public Subsystem {
 public:
  static constexpr std::string_view MUSIC_VOLUME = "musicVolume";
  static constexpr std::string_view EFFECTS_VOLUME = "effectsVolume";
  static constexpr std::string_view FULL_SCREEN = "fullScreen";
  static constexpr std::string_view LEFT_HANDED = "leftHanded";
  static constexpr std::string_view SCREEN_SHAKE = "screenShake";
  static constexpr std::string_view REDUCED_FLASHING = "reducedFlashing";
  static constexpr std::string_view SHOW_TOUCHES = "showTouches";
  static constexpr std::string_view GHOSTS = "ghosts";  ///< the player's best run shown in its stage
  /// The language picked in a settings window ("ja" / "en"), under a key of our own: once
  /// there, a start without a player opens in it rather than by the device's region, and
  /// every later language load keeps it current. Absent until the player picks there.
  static constexpr std::string_view LANGUAGE_KEY = "Settings_Language";

  explicit DeviceSettings(World& world) : world_(world) {}

  /// Every setting, in the order a settings window lists them; a new one is one line there.
  [[nodiscard]] static const std::vector<DeviceSettingDef>& Defs();
  /// nullptr for an unknown name.
  [[nodiscard]] static const DeviceSettingDef* Def(std::string_view name);

  /// The value (volumes 0..1, switches 0 or 1); the default for an unknown name, with a warning.
  [[nodiscard]] float Value(std::string_view name) const;
  [[nodiscard]] bool On(std::string_view name) const { return Value(name) >= 0.5f; }
  /// Stores a value (clamped to 0..1, switches rounded) durably; false for an unknown name.
  bool Set(std::string_view name, float value);
  /// Grows on every change, so appliers can tell a change without comparing values.
  [[nodiscard]] unsigned revision() const noexcept { return revision_; }

 private:
  /// The world's store; values are read once per store (a test may install another).
  void Load() const;
  World& world_;
  mutable const IKeyValueStore* loadedFrom_ = nullptr;
  mutable std::vector<float> values_;
  unsigned revision_ = 0;
};

/// The world's settings; nullptr for a world without the engine's subsystems.
[[nodiscard]] DeviceSettings* SettingsOf(const World& world);

}  // namespace bh
