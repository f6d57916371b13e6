#pragma once
// The bundle cache table: per package its name, version text and CRC-32.
#include <cstdint>
#include <string>
#include <vector>

namespace bh {

struct AssetBundleCacheData {
  AssetBundleCacheData(std::string name, std::string h, std::uint32_t c)
      : bundleName(std::move(name)), hash(std::move(h)), crc(c) {}
  std::string bundleName;  ///< as in the storage layout ("stage/stage3")
  std::string hash;        ///< the version text
  std::uint32_t crc = 0;
};

struct SerializableAssetBundleCacheDataList {
  std::vector<AssetBundleCacheData> cacheDataList;

  /// Reads the table's JSON text; false (with the reason) when it is not a table.
  static bool FromJson(const std::string& text, SerializableAssetBundleCacheDataList& out, std::string& error);
};

}  // namespace bh
