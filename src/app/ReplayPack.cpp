/*
 * Packs text as zlib data in base64 and unpacks it again under fixed ceilings. A replay goes out
 * as struct, JSON text, compressed bytes, base64, and comes back through the same steps in
 * reverse, each checking its input before the next one starts. PackText and UnpackText serve any
 * text; the replay functions add the size limits and the JSON step.
 */
#include "app/ReplayPack.h"

#include <zlib.h>

#include <array>
#include <cstdint>

#include "platform/core/ContentError.h"
#include "platform/core/JsonFile.h"

namespace bh {

namespace {
constexpr char B64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::string& bytes) {
  std::string out;
  // Four characters for each started group of three bytes: 5 bytes need (5 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for texts shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to unsigned matter where char is signed: a byte of 0x80 or more would otherwise
    // spread ones over the higher bits. "Man" gives 0x4D616E, cut into 19, 22, 5 and 46: "TWFu".
    const std::uint32_t v = (static_cast<std::uint8_t>(bytes[i]) << 16) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8) |
                            static_cast<std::uint8_t>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += B64[(v >> s) & 63];
  }
  // One byte left over gives two characters and "==", two give three and "=": "M" becomes "TQ==".
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    out += B64[(v >> 18) & 63];
    out += B64[(v >> 12) & 63];
    out += rest == 2 ? B64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Strict: whole groups of four, padding only at the end, no other characters.
bool FromBase64(const std::string& text, std::string& out) {
  static const std::array<int, 256> value = [] {
    std::array<int, 256> t{};
    // -1 marks characters outside the alphabet. '=' is one of them, so padding in a wrong place
    // fails the same lookup.
    t.fill(-1);
    for (int k = 0; k < 64; ++k) t[static_cast<unsigned char>(B64[k])] = k;
    return t;
  }();
  if (text.empty() || text.size() % 4 != 0) return false;
  out.clear();
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int d[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      if (c == '=' && last && k >= 2) {
        d[k] = 0;
        ++pad;
      } else if (pad > 0 || (d[k] = value[static_cast<unsigned char>(c)]) < 0) {
        return false;
      }
    }
    const std::uint32_t v = (d[0] << 18) | (d[1] << 12) | (d[2] << 6) | d[3];
    out += static_cast<char>((v >> 16) & 0xff);
    // Each '=' stands for one byte less: "TQ==" yields one byte, "TWE=" two.
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xff);
    if (pad < 1) out += static_cast<char>(v & 0xff);
  }
  return true;
}
}  // namespace

std::string PackText(const std::string& text) {
  // `size` goes in as the room available and comes back as the bytes written. compressBound gives
  // the worst case, so the buffer cannot be too small; the resize below cuts off the rest.
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw ContentError("packed text", "", "cannot be compressed");
  packed.resize(size);
  return Base64(packed);
}

std::string UnpackText(const std::string& packed, std::size_t maxBytes, const std::string& name) {
  std::string compressed;
  if (!FromBase64(packed, compressed)) throw ContentError(name, "", "not base64 text");
  // Inflated in steps so that a small bomb stops at the ceiling instead of filling memory.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw ContentError(name, "", "cannot be inflated");
  z.next_in = reinterpret_cast<Bytef*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  std::string text;
  std::array<char, 64 * 1024> chunk;
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk.data());
    z.avail_out = static_cast<uInt>(chunk.size());
    rc = inflate(&z, Z_NO_FLUSH);
    // A stream that is cut short ends here: with no input left and no progress made, inflate
    // returns Z_BUF_ERROR, and the check after the loop refuses it.
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    text.append(chunk.data(), chunk.size() - z.avail_out);
    // Checked after each chunk, so the text passes the ceiling by at most 64 KiB. z_stream does
    // not free itself, hence inflateEnd before the throw.
    if (text.size() > maxBytes) {
      inflateEnd(&z);
      throw ContentError(name, "", "inflates beyond " + std::to_string(maxBytes) + " bytes");
    }
  }
  // Bytes left over after the end of the stream are refused as well.
  const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) throw ContentError(name, "", "not a whole zlib stream");
  return text;
}

std::string PackReplay(const ReplayFile& replay) {
  std::string out = PackText(replay.ToJson().dump());
  if (out.size() > MAX_PACKED_REPLAY_CHARS)
    throw ContentError("replay", "", "packs to " + std::to_string(out.size()) + " characters, more than the " +
                                         std::to_string(MAX_PACKED_REPLAY_CHARS) + " a ranking entry takes");
  return out;
}

ReplayFile UnpackReplay(const std::string& packed, const std::string& name) {
  // Checked before any decoding: 262144 characters bound the compressed data to 196608 bytes.
  if (packed.size() > MAX_PACKED_REPLAY_CHARS)
    throw ContentError(name, "", "a packed replay of " + std::to_string(packed.size()) + " characters, more than " +
                                     std::to_string(MAX_PACKED_REPLAY_CHARS));
  return ReplayFile::FromJson(ParseJsonText(UnpackText(packed, MAX_REPLAY_TEXT_BYTES, name), name), name);
}

}  // namespace bh
