#pragma once
// Content package downloads: a request by address, or the cached request with a version
// hash and a CRC. Requests finish on the main loop (the service is polled once a frame);
// nothing waits on the network inside a frame.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/AsyncOperation.h"
#include "platform/services/ContentPackage.h"
#include "platform/services/Hash128.h"

namespace bh {

class PackageRequest : public AsyncOperation {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

  explicit PackageRequest(std::string u) : url(std::move(u)) {}
  const std::string url;
  Result result = Result::InProgress;
  long responseCode = 0;          ///< HTTP status, 0 for file:// and failed connections
  std::uint64_t bytesReceived = 0;
  std::uint64_t bytesTotal = 0;   ///< 0 while unknown
  bool fromCache = false;
  /// The opened package: null when the request failed or its bytes are no package.
  std::shared_ptr<ContentPackage> package;

  [[nodiscard]] bool succeeded() const noexcept { return result == Result::Success; }
};

class IPackageService {
 public:
  virtual ~IPackageService() = default;
  /// Downloads without cache data: always fetched, never stored.
  virtual std::shared_ptr<PackageRequest> Get(const std::string& url) = 0;
  /// Served from the cache when a copy under this address's name and `hash` is stored,
  /// else downloaded and stored. A zero hash is never cached. A non-zero `crc` must match
  /// the CRC-32 of the package bytes, fresh or cached; a mismatch fails the request and
  /// discards the cached copy.
  virtual std::shared_ptr<PackageRequest> GetCached(const std::string& url, const Hash128& hash, std::uint32_t crc) = 0;
  /// Advances the transfers and finishes the requests that are done (main loop only).
  virtual void Poll() = 0;
  /// Requests not finished yet.
  [[nodiscard]] virtual int pendingCount() const = 0;
};

}  // namespace bh
