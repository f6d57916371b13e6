#pragma once
// A 128-bit version hash (XXH3-128): the key under which a downloaded package is cached.
#include <cstdint>
#include <string>
#include <string_view>

namespace bh {

struct Hash128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  /// Feeds text into the hash: the result is XXH3-128 of the current 16 bytes followed by
  /// the text, so appending to the all-zero hash gives one fixed value per text.
  void Append(std::string_view text) noexcept;
  /// XXH3-128 of the bytes, as it stands (what the packer writes as a version text).
  [[nodiscard]] static Hash128 Of(std::string_view bytes) noexcept;
  /// 32 lower-case hex digits, high half first.
  [[nodiscard]] std::string ToString() const;
  /// Reads ToString's form; false (and *this untouched) for anything else.
  bool Parse(std::string_view hex) noexcept;
  [[nodiscard]] bool isValid() const noexcept { return high != 0 || low != 0; }
  bool operator==(const Hash128&) const = default;
};

/// zlib CRC-32 of the bytes.
[[nodiscard]] std::uint32_t Crc32(std::string_view bytes) noexcept;

}  // namespace bh
