/*
 * Computes 128-bit hashes with XXH3 and checksums with zlib, and converts a hash to and from hex
 * text. Appending chains: the current hash is placed in front of the new text and the whole is
 * hashed again, so the order and the division of the appended pieces matter.
 */
#include "platform/services/Hash128.h"

#include <xxhash.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace bh {

void Hash128::Append(std::string_view text) noexcept {
  std::string buf(16, '\0');
  // Writes both halves with the highest byte first, so the hashed bytes do not depend on the
  // machine's byte order.
  for (int i = 0; i < 8; ++i) {
    buf[static_cast<std::size_t>(i)] = static_cast<char>(high >> (56 - 8 * i));
    buf[static_cast<std::size_t>(8 + i)] = static_cast<char>(low >> (56 - 8 * i));
  }
  buf.append(text);
  XXH128_hash_t h = XXH3_128bits(buf.data(), buf.size());
  high = h.high64;
  low = h.low64;
}

Hash128 Hash128::Of(std::string_view bytes) noexcept {
  XXH128_hash_t h = XXH3_128bits(bytes.data(), bytes.size());
  return Hash128{h.high64, h.low64};
}

std::string Hash128::ToString() const {
  // 32 digits and the terminating zero.
  char buf[33];
  std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(high),
                static_cast<unsigned long long>(low));
  return buf;
}

bool Hash128::Parse(std::string_view hex) noexcept {
  if (hex.size() != 32) return false;
  std::uint64_t parts[2] = {0, 0};
  for (std::size_t i = 0; i < 32; ++i) {
    const char c = hex[i];
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (v < 0) return false;
    // Digits 0 to 15 fill the high half and 16 to 31 the low one; upper-case digits are accepted
    // too.
    parts[i / 16] = parts[i / 16] << 4 | static_cast<std::uint64_t>(v);
  }
  high = parts[0];
  low = parts[1];
  return true;
}

std::uint32_t Crc32(std::string_view bytes) noexcept {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB per call; packages are far smaller, but stay correct anyway.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  while (left > 0) {
    // Steps of at most 1 GiB fit zlib's uInt length, and the running crc carries over, so the
    // result equals that of a single pass.
    const uInt n = static_cast<uInt>(left > 0x40000000u ? 0x40000000u : left);
    crc = crc32(crc, p, n);
    p += n;
    left -= n;
  }
  return static_cast<std::uint32_t>(crc);
}

}  // namespace bh
