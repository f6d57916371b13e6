#pragma once
// Downloaded packages on disk, one file per (name, version hash) under a folder of the
// data directory. Files are written whole or not at all.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/Hash128.h"

namespace bh {

class PackageCache {
 public:
  /// An empty folder disables the cache (every cached request downloads).
  explicit PackageCache(std::filesystem::path dir) : dir_(std::move(dir)) {}
  [[nodiscard]] bool enabled() const noexcept { return !dir_.empty(); }
  [[nodiscard]] const std::filesystem::path& dir() const noexcept { return dir_; }
  /// The cache name of an address: its path without scheme, host or query.
  [[nodiscard]] static std::string NameOf(const std::string& url);
  [[nodiscard]] std::filesystem::path PathOf(const std::string& name, const Hash128& hash) const;
  [[nodiscard]] std::optional<std::string> Load(const std::string& name, const Hash128& hash) const;
  /// Stores the bytes and drops other versions of the name; false (logged) on failure.
  bool Store(const std::string& name, const Hash128& hash, const std::string& bytes) const;
  void Discard(const std::string& name, const Hash128& hash) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace bh
