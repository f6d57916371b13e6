/*
 * Keeps the settings as a list of floats that runs parallel to the table of definitions. Reads and
 * writes look the name up in the table, make sure the list has been loaded from the world's
 * current store, and then use the definition's position as the index. Values are constrained both
 * when loaded and when set, so a bad stored number does not reach a reader.
 */
#include "platform/services/DeviceSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/KeyValueStore.h"

namespace bh {

const std::vector<DeviceSettingDef>& DeviceSettings::Defs() {
  // Keys of our own, apart from the game's records in the same store.
  static const std::vector<DeviceSettingDef> defs = {
      {MUSIC_VOLUME, "Settings_MusicVolume", DeviceSettingKind::Volume, 1.0f},
      {EFFECTS_VOLUME, "Settings_EffectsVolume", DeviceSettingKind::Volume, 1.0f},
      {FULL_SCREEN, "Settings_FullScreen", DeviceSettingKind::Switch, 0.0f},
      {LEFT_HANDED, "Settings_LeftHanded", DeviceSettingKind::Switch, 0.0f},
      {SCREEN_SHAKE, "Settings_ScreenShake", DeviceSettingKind::Switch, 1.0f},
      {REDUCED_FLASHING, "Settings_ReducedFlashing", DeviceSettingKind::Switch, 0.0f},
      {SHOW_TOUCHES, "Settings_ShowTouches", DeviceSettingKind::Switch, 0.0f},
      {GHOSTS, "Settings_Ghosts", DeviceSettingKind::Switch, 0.0f},
  };
  return defs;
}

const DeviceSettingDef* DeviceSettings::Def(std::string_view name) {
  for (const DeviceSettingDef& d : Defs())
    if (d.name == name) return &d;
  return nullptr;
}

namespace {
float Constrain(const DeviceSettingDef& d, float v) {
  // Handled before the clamp, which would let NaN through; infinity also gives the default rather
  // than 1.
  if (!std::isfinite(v)) return d.def;
  v = std::clamp(v, 0.0f, 1.0f);
  return d.kind == DeviceSettingKind::Switch ? std::round(v) : v;
}
// The argument must be an element of the Defs() table itself, not a copy, since its address gives
// the index.
std::size_t IndexOf(const DeviceSettingDef& d) { return static_cast<std::size_t>(&d - DeviceSettings::Defs().data()); }
}  // namespace

void DeviceSettings::Load() const {
  const IKeyValueStore* store = world_.services().Get<IKeyValueStore>();
  // The size test forces the first load even without a store, when both pointers are null.
  if (store == loadedFrom_ && values_.size() == Defs().size()) return;
  loadedFrom_ = store;
  values_.clear();
  for (const DeviceSettingDef& d : Defs())
    values_.push_back(store && store->HasKey(d.key) ? Constrain(d, store->GetFloat(d.key, d.def)) : d.def);
}

float DeviceSettings::Value(std::string_view name) const {
  const DeviceSettingDef* d = Def(name);
  if (!d) {
    Log::Warning("settings: no setting \"" + std::string(name) + "\"");
    return 0.0f;
  }
  Load();
  return values_[IndexOf(*d)];
}

bool DeviceSettings::Set(std::string_view name, float value) {
  const DeviceSettingDef* d = Def(name);
  if (!d) {
    Log::Warning("settings: no setting \"" + std::string(name) + "\" to change");
    return false;
  }
  // Loading first gives values_ its full size for the index below, and keeps a later load from the
  // same store from replacing the new value.
  Load();
  const float v = Constrain(*d, value);
  values_[IndexOf(*d)] = v;
  // Counts each accepted call, even one that sets the value already held.
  ++revision_;
  if (IKeyValueStore* store = world_.services().Get<IKeyValueStore>()) {
    store->SetFloat(d->key, v);
    store->Save();
  } else {
    Log::Warning("settings: no device store; \"" + std::string(name) + "\" lasts until the program ends");
  }
  return true;
}

DeviceSettings* SettingsOf(const World& world) { return world.GetSubsystem<DeviceSettings>(); }

}  // namespace bh
