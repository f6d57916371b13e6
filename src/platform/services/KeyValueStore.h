#pragma once
// The device's persistent key-value store: integers, reals and texts with defaults.
#include <string>
#include <string_view>

namespace bh {

class IKeyValueStore {
 public:
  virtual ~IKeyValueStore() = default;
  [[nodiscard]] virtual int GetInt(std::string_view key, int def = 0) const = 0;
  [[nodiscard]] virtual float GetFloat(std::string_view key, float def = 0.0f) const = 0;
  [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view def = "") const = 0;
  [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, int v) = 0;
  virtual void SetFloat(std::string_view key, float v) = 0;
  virtual void SetString(std::string_view key, std::string_view v) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  /// Makes every earlier write durable.
  virtual void Save() = 0;
  /// Why what was stored could not be read (the values it held are unknown), empty when it could.
  [[nodiscard]] virtual std::string Problem() const { return {}; }
};

/// The current world's store (a memory-only one when none is installed, with a warning).
IKeyValueStore& Prefs();

}  // namespace bh
