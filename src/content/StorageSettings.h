#pragma once
// The storage hosts as settings. In order: the environment (BRINDLEHOP_STORAGE_PRODUCT,
// BRINDLEHOP_STORAGE_DEVELOP), the data directory's "storage.json"
// ({"product": "...", "develop": "..."}), else the storage tree this build produced,
// reached as a file:// address.
#include <filesystem>
#include <string>

namespace bh {

struct StorageSettings {
  std::string product;
  std::string develop;

  [[nodiscard]] static StorageSettings Resolve(const std::filesystem::path& dataDir);
  /// file:// address of the build's storage tree.
  [[nodiscard]] static std::string BuildDefault();
  /// Sets Utility's two hosts.
  void Apply() const;
};

}  // namespace bh
