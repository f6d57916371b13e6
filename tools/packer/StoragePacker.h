#pragma once
// The content packer: turns folders under content/ into zip packages in a storage tree
// ("stage_android/<package name>") with the cache table package listing each package's
// version text (XXH3-128 of its bytes, hex) and CRC-32. Same inputs, same bytes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bh {

namespace storage {
inline constexpr const char* PLATFORM_DIR = "stage_android";
inline constexpr const char* TABLE_PACKAGE = "bundle_cache_data/android/product";
inline constexpr const char* TABLE_ASSET = "Product";
}  // namespace storage

struct PackedPackage {
  std::string name;  ///< "stage/stage3"
  std::string hash;  ///< version text
  std::uint32_t crc = 0;
  std::uint64_t bytes = 0;
};

struct StorageBuild {
  std::vector<PackedPackage> packages;  ///< by name; the table package last
  std::vector<std::string> notes;       ///< packages skipped and why
  std::string error;                    ///< empty on success
};

/// Zip bytes of the entries (name -> bytes): sorted, fixed times and attributes, deflated.
/// Empty (with *error set) when the archive cannot be made.
[[nodiscard]] std::string PackEntries(const std::map<std::string, std::string>& entries, std::string* error = nullptr);
/// Packs what content/ holds into outDir/stage_android (replacing that folder). Packages
/// also take what the art generator made for them under `generatedRoot` (the story
/// pictures, <generated>/storysprite/...), when it is given.
[[nodiscard]] StorageBuild BuildStorage(const std::filesystem::path& contentRoot, const std::filesystem::path& outDir,
                                        const std::filesystem::path& generatedRoot = {});
/// Problems of a storage tree, one line each naming the package: a package of the table
/// missing, or its hash or CRC not matching. Empty when everything matches.
[[nodiscard]] std::vector<std::string> VerifyStorage(const std::filesystem::path& storageDir);

}  // namespace bh
