#pragma once
// Where the text-table packages come from. The text manager asks for a package by its
// storage name ("local_data/ja") and reads the table's text asset ("ja_JP") from it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Sequence.h"

namespace bh {

/// A fetched package: its text assets by name.
class TextPackage {
 public:
  virtual ~TextPackage() = default;
  /// The text asset's content; nullopt when the package holds no such asset.
  [[nodiscard]] virtual std::optional<std::string> LoadText(std::string_view assetName) = 0;
  /// Releases the package; texts already loaded stay valid.
  virtual void Unload() {}
};

/// Installed in the world's services; tests swap in their own.
class ITextPackageSource {
 public:
  virtual ~ITextPackageSource() = default;
  /// False while the delivery side cannot serve yet (the bundle cache manager has not started).
  [[nodiscard]] virtual bool Ready() const { return true; }
  /// Fetches a package, as a step sequence for the caller to wait on; `done` gets the
  /// package, or nullptr when it could not be fetched (the source logs why).
  [[nodiscard]] virtual Sequence Fetch(std::string bundleName, std::function<void(std::unique_ptr<TextPackage>)> done) = 0;
};

}  // namespace bh
