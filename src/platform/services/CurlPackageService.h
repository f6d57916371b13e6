#pragma once
// Package downloads through libcurl's multi interface: Poll advances every transfer
// without waiting, so a slow host never holds up a frame. http://, https:// (with the
// system's certificate store) and file:// addresses.
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/services/PackageCache.h"
#include "platform/services/PackageService.h"

namespace bh {

class CurlPackageService : public IPackageService {
 public:
  /// `cacheDir` empty: no disk cache.
  explicit CurlPackageService(std::filesystem::path cacheDir);
  ~CurlPackageService() override;
  CurlPackageService(const CurlPackageService&) = delete;
  CurlPackageService& operator=(const CurlPackageService&) = delete;

  std::shared_ptr<PackageRequest> Get(const std::string& url) override;
  std::shared_ptr<PackageRequest> GetCached(const std::string& url, const Hash128& hash, std::uint32_t crc) override;
  void Poll() override;
  [[nodiscard]] int pendingCount() const override;
  [[nodiscard]] const PackageCache& cache() const noexcept { return cache_; }
  /// Transfers started over the network or from files (not served from the cache).
  [[nodiscard]] int transfersStarted() const noexcept { return transfersStarted_; }

  /// Largest package accepted, in bytes.
  static constexpr std::uint64_t MAX_PACKAGE_BYTES = 256ull << 20;
  struct Transfer;  ///< one download in flight (libcurl's callbacks reach it)

 private:
  std::shared_ptr<PackageRequest> Start(const std::string& url, const Hash128& hash, std::uint32_t crc, bool cached);
  void Finish(Transfer& t, int curlCode);
  /// Checks and opens the bytes into the request; the error text, empty on success.
  std::string Deliver(const std::shared_ptr<PackageRequest>& req, const std::string& bytes, const std::string& name,
               const Hash128& hash, std::uint32_t crc, bool fromCache, bool store);

  PackageCache cache_;
  void* multi_ = nullptr;
  std::map<void*, std::unique_ptr<Transfer>> transfers_;
  std::vector<std::pair<std::shared_ptr<PackageRequest>, std::string>> ready_;  ///< served from the cache, finished on the next poll
  int transfersStarted_ = 0;
};

}  // namespace bh
