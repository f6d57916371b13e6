/*
 * Reads a bundle cache list from JSON text, checking each entry and naming the first bad one in
 * `error`.
 */
#include "content/AssetBundleCacheData.h"

#include <nlohmann/json.hpp>

namespace bh {

bool SerializableAssetBundleCacheDataList::FromJson(const std::string& text, SerializableAssetBundleCacheDataList& out,
                                                    std::string& error) {
  // With exceptions switched off, malformed text comes back as a discarded value.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Filled apart from `out`, which therefore keeps its old content on failure. A missing
  // "cacheDataList" succeeds with an empty list.
  SerializableAssetBundleCacheDataList list;
  if (doc.contains("cacheDataList")) {
    const auto& arr = doc["cacheDataList"];
    if (!arr.is_array()) {
      error = "cacheDataList is not a list";
      return false;
    }
    for (std::size_t i = 0; i < arr.size(); ++i) {
      const auto& e = arr[i];
      const std::string at = "cacheDataList[" + std::to_string(i) + "]";
      if (!e.is_object() || !e.contains("bundleName") || !e["bundleName"].is_string() || !e.contains("hash") ||
          !e["hash"].is_string()) {
        error = at + " needs a bundleName and a hash text";
        return false;
      }
      std::uint32_t crc = 0;
      if (e.contains("crc")) {
        // Checked at 64 bits before narrowing: 4294967296 is refused instead of wrapping to 0, as
        // are -1 and 1.5. An absent crc stays 0.
        if (!e["crc"].is_number_unsigned() || e["crc"].get<std::uint64_t>() > 0xffffffffull) {
          error = at + ".crc is not an unsigned 32-bit number";
          return false;
        }
        crc = e["crc"].get<std::uint32_t>();
      }
      list.cacheDataList.emplace_back(e["bundleName"].get<std::string>(), e["hash"].get<std::string>(), crc);
    }
  }
  out = std::move(list);
  return true;
}

}  // namespace bh
